#ifndef FASTLZ_H
#define FASTLZ_H
#ifdef __cplusplus
extern "C" {
#endif
int fastlz_compress_level(int level, const void* input, int length, void* output);
int fastlz_decompress(const void* input, int length, void* output, int maxout);
#ifdef __cplusplus
}
#endif
#endif
