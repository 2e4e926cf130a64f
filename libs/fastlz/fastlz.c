#include "fastlz.h"
/* Codec not written yet. */
int fastlz_compress_level(int level, const void* input, int length, void* output) {
    (void)level; (void)input; (void)length; (void)output;
    return 0;
}
int fastlz_decompress(const void* input, int length, void* output, int maxout) {
    (void)input; (void)length; (void)output; (void)maxout;
    return 0;
}
