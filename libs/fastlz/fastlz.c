/*
 * FastLZ block format, levels 1 and 2: compressor and bounds-checked decoder.
 *
 * The compressor is a greedy LZ77 with one step of lazy evaluation. Candidates come from a hash table
 * of 3-byte prefixes whose buckets keep the few most recent positions, so an old far match survives
 * a few collisions. Everything lives on the stack: the interface has no state and no allocator.
 */
#include "fastlz.h"

#include <stdint.h>
#include <string.h>

#define LZ_MIN_MATCH 3u
#define LZ_LITERAL_RUN 32u
/* Largest offset (distance + 1) of a level 1 match, and its longest match. */
#define LZ1_MAX_OFFSET 8192u
#define LZ1_MAX_LENGTH 264u
/* Level 2 keeps distance 8191 as the far-match escape, so near matches reach one byte less. */
#define LZ2_MAX_NEAR_OFFSET 8191u
#define LZ2_FAR_BASE 8191u
#define LZ2_MAX_OFFSET (LZ2_FAR_BASE + 65535u + 1u)

/* 2048 buckets of 8 positions: 66 KB with their heads, small enough for any thread's stack. */
#define LZ_HASH_LOG_MAX 11u
#define LZ_WAYS 8u

typedef struct {
    const uint8_t* in;
    uint32_t length;
    uint32_t level;
    uint32_t maxOffset;
    uint32_t maxLength;
    uint32_t hashShift;
    uint32_t hashMask;
    /* Positions + 1 (0 is an empty slot), a ring per bucket. */
    uint32_t table[1u << LZ_HASH_LOG_MAX][LZ_WAYS];
    /* Each bucket is a ring; this is where its newest slot is. */
    uint8_t head[1u << LZ_HASH_LOG_MAX];
} Matcher;

static uint32_t hashAt(const Matcher* m, uint32_t pos) {
    const uint8_t* p = m->in + pos;
    const uint32_t v = (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16);
    return ((v * 2654435761u) >> m->hashShift) & m->hashMask;
}

static void insertAt(Matcher* m, uint32_t pos) {
    const uint32_t h = hashAt(m, pos);
    const uint32_t newest = (m->head[h] - 1u) & (LZ_WAYS - 1u);
    m->head[h] = (uint8_t)newest;
    m->table[h][newest] = pos + 1;
}

/* Bytes a match costs in the stream. */
static uint32_t matchCost(const Matcher* m, uint32_t len, uint32_t offset) {
    uint32_t cost = 2;
    const uint32_t code = len - LZ_MIN_MATCH;
    if (code >= 6) cost += m->level == 1 ? 1 : 1 + (code - 6) / 255;
    if (m->level == 2 && offset > LZ2_MAX_NEAR_OFFSET) cost += 2;
    return cost;
}

/* How far ref and cur agree, from byte 3 up to limit. */
static uint32_t matchLength(const uint8_t* ref, const uint8_t* cur, uint32_t limit) {
    uint32_t len = LZ_MIN_MATCH;
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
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

/* Best match at pos by bytes saved; returns the saving (<= 0: none worth taking). */
static int findMatch(const Matcher* m, uint32_t pos, uint32_t* outLen, uint32_t* outOffset) {
    const uint32_t h = hashAt(m, pos);
    const uint32_t* bucket = m->table[h];
    const uint32_t newest = m->head[h];
    const uint8_t* cur = m->in + pos;
    uint32_t limit = m->length - pos;
    int bestGain = 0;
    uint32_t bestLen = LZ_MIN_MATCH - 1, i;
    if (limit > m->maxLength) limit = m->maxLength;
    for (i = 0; i < LZ_WAYS; ++i) {
        const uint32_t slot = bucket[(newest + i) & (LZ_WAYS - 1u)];
        uint32_t offset, len;
        const uint8_t* ref;
        int gain;
        if (slot == 0) break;
        offset = pos - (slot - 1);
        /* Newest first: every later slot is farther still. */
        if (offset > m->maxOffset) break;
        ref = m->in + (slot - 1);
        /* Farther costs no less, so only a longer match can do better. */
        if (bestLen >= limit || ref[bestLen] != cur[bestLen]) continue;
        if (ref[0] != cur[0] || ref[1] != cur[1] || ref[2] != cur[2]) continue;
        /* The reference may run into the current position: that is how runs are coded. */
        len = matchLength(ref, cur, limit);
        gain = (int)len - (int)matchCost(m, len, offset);
        if (gain > bestGain) {
            bestGain = gain;
            bestLen = len;
            *outLen = len;
            *outOffset = offset;
        }
    }
    return bestGain;
}

static uint8_t* emitLiterals(uint8_t* op, const uint8_t* src, uint32_t count) {
    while (count > 0) {
        const uint32_t run = count < LZ_LITERAL_RUN ? count : LZ_LITERAL_RUN;
        *op++ = (uint8_t)(run - 1);
        memcpy(op, src, run);
        op += run;
        src += run;
        count -= run;
    }
    return op;
}

static uint8_t* emitMatch(uint8_t* op, uint32_t level, uint32_t len, uint32_t offset) {
    const uint32_t code = len - LZ_MIN_MATCH;
    const uint32_t distance = offset - 1;
    const uint32_t lenBits = (code < 6 ? code + 1 : 7) << 5;
    if (level == 1) {
        *op++ = (uint8_t)(lenBits | (distance >> 8));
        if (code >= 6) *op++ = (uint8_t)(code - 6);
        *op++ = (uint8_t)distance;
        return op;
    }
    if (distance < LZ2_FAR_BASE) {
        *op++ = (uint8_t)(lenBits | (distance >> 8));
    } else {
        *op++ = (uint8_t)(lenBits | 31u);
    }
    if (code >= 6) {
        uint32_t rest = code - 6;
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

int fastlz_compress_level(int level, const void* input, int length, void* output) {
    Matcher m;
    const uint8_t* in = (const uint8_t*)input;
    uint8_t* const start = (uint8_t*)output;
    uint8_t* op = start;
    uint32_t pos = 0, literalStart = 0, hashEnd, hashLog;

    if ((level != 1 && level != 2) || length <= 0 || input == NULL || output == NULL) return 0;

    m.in = in;
    m.length = (uint32_t)length;
    m.level = (uint32_t)level;
    m.maxOffset = level == 1 ? LZ1_MAX_OFFSET : LZ2_MAX_OFFSET;
    m.maxLength = level == 1 ? LZ1_MAX_LENGTH : UINT32_MAX;
    /* A small input needs a small table: clearing 64 KB would cost more than compressing 3 KB. */
    for (hashLog = 8; hashLog < LZ_HASH_LOG_MAX && (1u << hashLog) < m.length; ++hashLog) {
    }
    m.hashShift = 32u - hashLog;
    m.hashMask = (1u << hashLog) - 1u;
    memset(m.table, 0, sizeof(m.table[0]) << hashLog);
    memset(m.head, 0, (size_t)1 << hashLog);

    /* The last two bytes cannot start a match. */
    hashEnd = m.length > 2 ? m.length - 2 : 0;
    while (pos < hashEnd) {
        uint32_t len = 0, offset = 0, q, end;
        int gain = findMatch(&m, pos, &len, &offset);
        insertAt(&m, pos);
        if (gain <= 0) {
            ++pos;
            continue;
        }
        /* A better match one byte on is worth a literal. */
        while (pos + 1 < hashEnd) {
            uint32_t len2 = 0, offset2 = 0;
            const int gain2 = findMatch(&m, pos + 1, &len2, &offset2);
            if (gain2 <= gain) break;
            ++pos;
            insertAt(&m, pos);
            len = len2;
            offset = offset2;
            gain = gain2;
        }
        op = emitLiterals(op, in + literalStart, pos - literalStart);
        op = emitMatch(op, m.level, len, offset);
        end = pos + len < hashEnd ? pos + len : hashEnd;
        /* A match many times longer than its offset repeats a short period: later text can match its
         * start or its end, while the middle would only push useful positions out of the buckets. */
        if (len > 3 * offset) {
            for (q = pos + 1; q < pos + offset && q < end; ++q) insertAt(&m, q);
            if (end > q + offset) q = end - offset;
        } else {
            q = pos + 1;
        }
        for (; q < end; ++q) insertAt(&m, q);
        pos += len;
        literalStart = pos;
    }
    op = emitLiterals(op, in + literalStart, m.length - literalStart);

    /* The first instruction is always a literal run, so its top bits are free for the level. */
    start[0] |= (uint8_t)((level - 1) << 5);
    return (int)(op - start);
}

int fastlz_decompress(const void* input, int length, void* output, int maxout) {
    const uint8_t* const in = (const uint8_t*)input;
    uint8_t* const out = (uint8_t*)output;
    size_t inLen, outMax, ip = 0, op = 0;
    uint32_t level, ctrl;

    if (input == NULL || output == NULL || length <= 0 || maxout <= 0) return 0;
    inLen = (size_t)length;
    outMax = (size_t)maxout;
    level = (uint32_t)(in[0] >> 5) + 1;
    if (level != 1 && level != 2) return 0;
    ctrl = in[ip++] & 31u;

    for (;;) {
        if (ctrl < 32) {
            const size_t run = (size_t)ctrl + 1;
            if (inLen - ip < run || outMax - op < run) return 0;
            memcpy(out + op, in + ip, run);
            ip += run;
            op += run;
        } else {
            size_t len = (ctrl >> 5) - 1;
            size_t distance = (size_t)(ctrl & 31u) << 8;
            size_t from;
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
            from = op - distance - 1;
            if (distance == 0) {
                memset(out + op, out[from], len);
            } else if (distance + 1 >= len) {
                memcpy(out + op, out + from, len);
            } else {
                /* Overlaps its own output: forwards, byte by byte. */
                size_t i;
                for (i = 0; i < len; ++i) out[op + i] = out[from + i];
            }
            op += len;
        }
        if (ip >= inLen) break;
        ctrl = in[ip++];
    }
    return (int)op;
}
