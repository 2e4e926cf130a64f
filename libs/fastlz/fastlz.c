/*
 * FastLZ block format, levels 1 and 2: compressor and bounds-checked decoder.
 *
 * The compressor is a greedy LZ77 built for speed: one hash probe per position, two table inserts
 * after each match, no lazy step. Every stream ends in a literal run, as the library's own streams
 * do: the library's decoder wants a byte to spare after a far match's distance, so a stream that
 * ended in one would be refused by it. Everything lives on the stack: no state, no allocator.
 */
#include "fastlz.h"

#include <stdint.h>
#include <string.h>

#define LZ_MIN_MATCH 3u
#define LZ_LITERAL_RUN 32u
/* Largest distance (offset - 1) of a level 1 match, and its longest match. */
#define LZ1_MAX_DISTANCE 8191u
#define LZ1_MAX_LENGTH 264u
/* Level 2 keeps distance 8191 as the far-match escape: nearer is near, 8191 on is far. */
#define LZ2_FAR_BASE 8191u
#define LZ2_MAX_DISTANCE (LZ2_FAR_BASE + 65535u)
/* A far match costs four bytes: shorter than five it saves nothing. */
#define LZ2_MIN_FAR_MATCH 5u

/* Table sizes by measurement: level 1 gains 1 % in size from 2^14 slots at no cost in speed; level 2,
 * which can use candidates eight times farther back, loses a fifth of its speed for the same 1 %. */
#define LZ1_HASH_LOG 14u
#define LZ2_HASH_LOG 13u
#define LZ_HASH_LOG_MAX LZ1_HASH_LOG
/* After this many misses in a row the search starts stepping over bytes: incompressible stretches
 * then cost little, and the first match found snaps the step back to one. */
#define LZ_SKIP_TRIGGER 6u

#if defined(__GNUC__) || defined(__clang__)
#define LZ_INLINE static inline __attribute__((always_inline))
#define LZ_NOINLINE static __attribute__((noinline))
#define LZ_LIKELY(x) __builtin_expect(!!(x), 1)
#define LZ_UNLIKELY(x) __builtin_expect(!!(x), 0)
#else
#define LZ_INLINE static inline
#define LZ_NOINLINE static
#define LZ_LIKELY(x) (x)
#define LZ_UNLIKELY(x) (x)
#endif

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && (defined(__GNUC__) || defined(__clang__))
#define LZ_WORDWISE 1
#else
#define LZ_WORDWISE 0
#endif

LZ_INLINE uint32_t load24(const uint8_t* p) {
#if LZ_WORDWISE
    uint32_t v;
    memcpy(&v, p, 4);  /* callers keep a fourth byte readable */
    return v & 0xFFFFFFu;
#else
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16);
#endif
}

LZ_INLINE uint32_t hash24(uint32_t v, uint32_t shift) { return (v * 2654435761u) >> shift; }

/* How many bytes from ref and cur agree, up to limit. */
LZ_INLINE uint32_t matchLength(const uint8_t* ref, const uint8_t* cur, uint32_t limit) {
    uint32_t len = 0;
#if LZ_WORDWISE
    while (len + 8 <= limit) {
        uint64_t a, b;
        memcpy(&a, ref + len, 8);
        memcpy(&b, cur + len, 8);
        if (a != b) return len + (uint32_t)(__builtin_ctzll(a ^ b) >> 3);
        len += 8;
    }
#endif
    while (len < limit && ref[len] == cur[len]) ++len;
    return len;
}

LZ_INLINE uint8_t* emitLiterals(uint8_t* op, const uint8_t* src, uint32_t count) {
    while (count >= LZ_LITERAL_RUN) {
        *op++ = (uint8_t)(LZ_LITERAL_RUN - 1);
        memcpy(op, src, LZ_LITERAL_RUN);
        op += LZ_LITERAL_RUN;
        src += LZ_LITERAL_RUN;
        count -= LZ_LITERAL_RUN;
    }
    if (count > 0) {
        *op++ = (uint8_t)(count - 1);
        memcpy(op, src, count);
        op += count;
    }
    return op;
}

/* One level 1 match of 3 to 264 bytes. */
LZ_INLINE uint8_t* emitMatch1(uint8_t* op, uint32_t len, uint32_t distance) {
    const uint32_t code = len - LZ_MIN_MATCH;
    if (code < 6) {
        *op++ = (uint8_t)(((code + 1) << 5) | (distance >> 8));
    } else {
        *op++ = (uint8_t)((7u << 5) | (distance >> 8));
        *op++ = (uint8_t)(code - 6);
    }
    *op++ = (uint8_t)distance;
    return op;
}

/* One level 2 match of any length. */
LZ_INLINE uint8_t* emitMatch2(uint8_t* op, uint32_t len, uint32_t distance) {
    const uint32_t code = len - LZ_MIN_MATCH;
    const uint32_t high = distance < LZ2_FAR_BASE ? distance >> 8 : 31u;
    if (code < 6) {
        *op++ = (uint8_t)(((code + 1) << 5) | high);
    } else {
        uint32_t rest = code - 6;
        *op++ = (uint8_t)((7u << 5) | high);
        for (; rest >= 255; rest -= 255) *op++ = 255;
        *op++ = (uint8_t)rest;
    }
    if (distance < LZ2_FAR_BASE) {
        *op++ = (uint8_t)distance;
    } else {
        const uint32_t far = distance - LZ2_FAR_BASE;
        *op++ = 255;
        *op++ = (uint8_t)(far >> 8);
        *op++ = (uint8_t)far;
    }
    return op;
}

/* A level 1 match longer than 264 goes out as several at the same distance, none shorter than 3. */
LZ_INLINE uint8_t* emitLongMatch1(uint8_t* op, uint32_t len, uint32_t distance) {
    while (len > LZ1_MAX_LENGTH) {
        const uint32_t piece = len - LZ1_MAX_LENGTH >= LZ_MIN_MATCH ? LZ1_MAX_LENGTH : len - LZ_MIN_MATCH;
        op = emitMatch1(op, piece, distance);
        len -= piece;
    }
    return emitMatch1(op, len, distance);
}

/* The level is a constant at each call, so each level gets its own loop. */
LZ_INLINE int compressAt(const uint32_t level, const uint8_t* in, uint32_t length, uint8_t* out) {
    uint32_t table[1u << LZ_HASH_LOG_MAX];
    const uint32_t maxDistance = level == 1 ? LZ1_MAX_DISTANCE : LZ2_MAX_DISTANCE;
    /* The last byte always goes out as a literal, so the stream ends in a literal run. */
    const uint32_t matchEnd = length - 1;
    /* A match needs three bytes and the literal after it; the hash reads a fourth. */
    const uint32_t lastStart = length >= 5 ? length - 4 : 0;
    uint8_t* op = out;
    const uint32_t hashLogMax = level == 1 ? LZ1_HASH_LOG : LZ2_HASH_LOG;
    uint32_t hashLog = 8, shift, ip = 1, anchor = 0, misses = 0;

    /* A small input needs a small table: clearing 64 KB would cost more than compressing 3 KB. */
    while (hashLog < hashLogMax && (1u << hashLog) < length) ++hashLog;
    shift = 32u - hashLog;
    /* Every slot starts at position 0, which is real data: a probe always checks its bytes. */
    memset(table, 0, sizeof(table[0]) << hashLog);

    while (ip <= lastStart) {
        const uint32_t seq = load24(in + ip);
        const uint32_t h = hash24(seq, shift);
        const uint32_t ref = table[h];
        const uint32_t distance = ip - ref - 1;
        uint32_t len;
        table[h] = ip;
        if (distance > maxDistance || load24(in + ref) != seq) {
            ip += 1 + (misses++ >> LZ_SKIP_TRIGGER);
            continue;
        }
        len = LZ_MIN_MATCH + matchLength(in + ref + LZ_MIN_MATCH, in + ip + LZ_MIN_MATCH, matchEnd - ip - LZ_MIN_MATCH);
        if (level == 2 && distance >= LZ2_FAR_BASE && len < LZ2_MIN_FAR_MATCH) {
            ++ip;
            continue;
        }
        misses = 0;
        op = emitLiterals(op, in + anchor, ip - anchor);
        op = level == 1 ? emitLongMatch1(op, len, distance) : emitMatch2(op, len, distance);
        ip += len;
        anchor = ip;
        /* The match's last two positions: later text often picks up where it left off. */
        if (ip <= lastStart) {
            table[hash24(load24(in + ip - 2), shift)] = ip - 2;
            table[hash24(load24(in + ip - 1), shift)] = ip - 1;
        }
    }
    op = emitLiterals(op, in + anchor, length - anchor);

    /* The first instruction is always a literal run, so its top bits are free for the level. */
    out[0] |= (uint8_t)((level - 1) << 5);
    return (int)(op - out);
}

/* One compressor per level, each with its own frame and table. */
LZ_NOINLINE int compress1(const uint8_t* in, uint32_t length, uint8_t* out) { return compressAt(1, in, length, out); }
LZ_NOINLINE int compress2(const uint8_t* in, uint32_t length, uint8_t* out) { return compressAt(2, in, length, out); }

int fastlz_compress_level(int level, const void* input, int length, void* output) {
    if (input == NULL || output == NULL || length <= 0) return 0;
    if (level == 1) return compress1((const uint8_t*)input, (uint32_t)length, (uint8_t*)output);
    if (level == 2) return compress2((const uint8_t*)input, (uint32_t)length, (uint8_t*)output);
    return 0;
}

/*
 * Decoding. Away from the ends of both buffers one check covers a whole instruction: a literal run
 * reads at most 33 bytes, a match header at most 5, and the output has room for the longest level 1
 * match plus the overshoot of a copy in 16-byte steps. A level 2 match with length bytes, and
 * anything near either end, checks every read and write on its own.
 */
#define LZ_IN_SLACK 34u
#define LZ_COPY_STEP 16u
#define LZ_OUT_SLACK (LZ1_MAX_LENGTH + LZ_COPY_STEP)

/* Copies a match forwards, as if byte by byte; room is what the output has left from dst (>= len). */
LZ_INLINE void copyMatch(uint8_t* dst, const uint8_t* src, size_t len, size_t distance, size_t room) {
    uint8_t* const end = dst + len;
    if (LZ_LIKELY(room >= len + LZ_COPY_STEP)) {
        if (distance == 0 && len <= 16) {
            const uint64_t run = *src * 0x0101010101010101ull;
            memcpy(dst, &run, 8);
            memcpy(dst + 8, &run, 8);
            return;
        }
        if (LZ_LIKELY(distance >= 7)) {
            /* The source stays a whole word behind, so each word reads only finished bytes. */
            memcpy(dst, src, 8);
            if (len <= 8) return;
            dst += 8;
            src += 8;
            if (distance >= LZ_COPY_STEP - 1) {
                if (len > 4 * LZ_COPY_STEP && distance >= len) {
                    memcpy(dst, src, (size_t)(end - dst));
                    return;
                }
                do {
                    memcpy(dst, src, LZ_COPY_STEP);
                    dst += LZ_COPY_STEP;
                    src += LZ_COPY_STEP;
                } while (dst < end);
            } else {
                do {
                    memcpy(dst, src, 8);
                    dst += 8;
                    src += 8;
                } while (dst < end);
            }
            return;
        }
    }
    if (distance == 0) {
        memset(dst, *src, len);
    } else if (distance >= 7) {
        for (; end - dst >= 8; dst += 8, src += 8) memcpy(dst, src, 8);
        while (dst < end) *dst++ = *src++;
    } else if (len >= 16) {
        /* A period of 2 to 7 bytes: past the first 8 bytes, a whole number of periods at least 8 back
         * holds the same bytes, so the rest can go in words. */
        const size_t period = distance + 1;
        const size_t back = period * ((8 + period - 1) / period);
        uint8_t* const wordEnd = end - 8;
        size_t i;
        for (i = 0; i < 8; ++i) dst[i] = src[i];
        for (dst += 8; dst <= wordEnd; dst += 8) memcpy(dst, dst - back, 8);
        for (; dst < end; ++dst) *dst = *(dst - back);
    } else {
        while (dst < end) *dst++ = *src++;
    }
}

LZ_INLINE int decompressAt(const uint32_t level, const uint8_t* in, size_t inLen, uint8_t* out, size_t outMax) {
    size_t ip = 1, op = 0;
    uint32_t ctrl = in[0] & 31u;

    for (;;) {
        if (LZ_LIKELY(inLen - ip >= LZ_IN_SLACK && outMax - op >= LZ_OUT_SLACK && (level == 1 || ctrl < 224))) {
            if (ctrl < 32) {
                const size_t run = (size_t)ctrl + 1;
                memcpy(out + op, in + ip, LZ_LITERAL_RUN);
                ip += run;
                op += run;
            } else {
                size_t len = (ctrl >> 5) + (LZ_MIN_MATCH - 1);
                size_t distance = (size_t)(ctrl & 31u) << 8;
                if (level == 1 && len == 6 + LZ_MIN_MATCH) len += in[ip++];
                distance += in[ip++];
                if (level == 2 && LZ_UNLIKELY(distance == LZ2_FAR_BASE)) {
                    distance += ((size_t)in[ip] << 8) | in[ip + 1];
                    ip += 2;
                }
                if (LZ_UNLIKELY(distance >= op)) return 0;
                copyMatch(out + op, out + op - distance - 1, len, distance, outMax - op);
                op += len;
            }
        } else if (ctrl < 32) {
            const size_t run = (size_t)ctrl + 1;
            if (inLen - ip < run || outMax - op < run) return 0;
            memcpy(out + op, in + ip, run);
            ip += run;
            op += run;
        } else {
            size_t len = (ctrl >> 5) - 1;
            size_t distance = (size_t)(ctrl & 31u) << 8;
            if (len == 6) {
                if (level == 1) {
                    if (ip >= inLen) return 0;
                    len += in[ip++];
                } else {
                    uint8_t more;
                    do {
                        if (ip >= inLen) return 0;
                        more = in[ip++];
                        len += more;
                        /* Stop before a hostile run of 255s can overflow the count. */
                        if (len > outMax) return 0;
                    } while (more == 255);
                }
            }
            if (ip >= inLen) return 0;
            distance += in[ip++];
            if (level == 2 && distance == LZ2_FAR_BASE) {
                if (inLen - ip < 2) return 0;
                distance += ((size_t)in[ip] << 8) | in[ip + 1];
                ip += 2;
            }
            len += LZ_MIN_MATCH;
            if (distance >= op || outMax - op < len) return 0;
            copyMatch(out + op, out + op - distance - 1, len, distance, outMax - op);
            op += len;
        }
        if (ip >= inLen) break;
        ctrl = in[ip++];
    }
    return (int)op;
}

/* One decoder per level: the level tests fold away. */
LZ_NOINLINE int decompress1(const uint8_t* in, size_t inLen, uint8_t* out, size_t outMax) {
    return decompressAt(1, in, inLen, out, outMax);
}
LZ_NOINLINE int decompress2(const uint8_t* in, size_t inLen, uint8_t* out, size_t outMax) {
    return decompressAt(2, in, inLen, out, outMax);
}

int fastlz_decompress(const void* input, int length, void* output, int maxout) {
    const uint8_t* const in = (const uint8_t*)input;
    if (input == NULL || output == NULL || length <= 0 || maxout <= 0) return 0;
    switch (in[0] >> 5) {
        case 0: return decompress1(in, (size_t)length, (uint8_t*)output, (size_t)maxout);
        case 1: return decompress2(in, (size_t)length, (uint8_t*)output, (size_t)maxout);
        default: return 0;
    }
}
