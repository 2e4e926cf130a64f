#ifndef FASTLZ_H
#define FASTLZ_H
/*
 * Our own codec of the FastLZ block format (levels 1 and 2), with the library's C interface so the
 * real library can be linked in its place without touching a caller.
 *
 * A stream is a sequence of literal runs and back-references; the level sits in the top three bits of
 * the first byte, so one decoder reads both levels. Level 1 reaches 8192 bytes back with matches of
 * at most 264 bytes; level 2 adds far matches (up to 73727 bytes back) and unbounded lengths.
 */
#ifdef __cplusplus
extern "C" {
#endif

/*
 * Compresses `length` bytes at `input` into `output` at `level` 1 or 2.
 * `output` must hold at least max(66, length + length / 20) bytes.
 * Returns the compressed size; 0 for an unknown level, a negative length or empty input.
 * Every stream ends in a literal run, as the library's own streams do: its decoder refuses a stream
 * whose last instruction is a far match.
 */
int fastlz_compress_level(int level, const void* input, int length, void* output);

/*
 * Decompresses a stream of either level into `output`, writing at most `maxout` bytes.
 * Returns the decompressed size, or 0 when the stream is empty, malformed (it ends inside an
 * instruction, a match reaches before the start of the output, the level is unknown) or does not fit
 * in `maxout`. Never reads or writes outside the buffers, whatever the input bytes are.
 */
int fastlz_decompress(const void* input, int length, void* output, int maxout);

#ifdef __cplusplus
}
#endif
#endif
