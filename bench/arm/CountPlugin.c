/*
 * The instruction counter: a QEMU TCG plugin that counts the guest
 * instructions a program executes under qemu-arm.
 *
 *   qemu-arm -plugin count-plugin.so,out=FILE[,profile=N][,mark=ADDRESS] PROGRAM ...
 *
 * Writes to FILE, at the program's exit:
 *   total COUNT          every executed instruction, start-up and exit included
 *   v5only COUNT         of those, the ARMv5-only ones (CLZ, BLX, LDRD/STRD,
 *                        PLD, the saturating and 16-bit multiplies): the
 *                        ARM920T (ARMv4T) has none of them, and each takes a
 *                        few ARMv4T instructions in its place
 *   symbol COUNT NAME    with profile=N: the N symbols of the program that
 *                        executed the most, "?" standing for code without a
 *                        symbol (shared libraries: qemu knows only the
 *                        program's own symbol table)
 * With mark=ADDRESS (hexadecimal, a function's entry in a program that is
 * not position independent), the run is split at every arrival there: one
 * line "span COUNT" per span as it ends, a span running from one arrival up
 * to the next (the arriving block counts into the new span), then
 *   tail COUNT           from the last arrival to the exit
 *   spans N              the number of span lines
 *
 * Every instruction of a translated block is counted when the block starts
 * (one inline add per block, or per run of one symbol's instructions when
 * profiling), so an ARM instruction whose condition fails counts too: it
 * still takes its cycle on an ARM9.
 *
 * qemu-user runs all guest threads on one counter: measure programs with a
 * single thread (no SDL timer or audio).
 *
 * Plugin API version 1, as in QEMU 7.2. Debian's qemu-user is built with
 * plugin support but ships no header, so the entry points used here are
 * declared below as that version defines them.
 */
#include <inttypes.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* ---- the part of QEMU's plugin API (version 1) that this plugin uses ---- */
typedef uint64_t qemu_plugin_id_t;
typedef struct qemu_info_t qemu_info_t;
struct qemu_plugin_tb;
struct qemu_plugin_insn;
enum qemu_plugin_cb_flags { QEMU_PLUGIN_CB_NO_REGS, QEMU_PLUGIN_CB_R_REGS, QEMU_PLUGIN_CB_RW_REGS };
enum qemu_plugin_op { QEMU_PLUGIN_INLINE_ADD_U64 };
typedef void (*qemu_plugin_udata_cb_t)(qemu_plugin_id_t id, void *userdata);
typedef void (*qemu_plugin_vcpu_udata_cb_t)(unsigned int vcpu_index, void *userdata);
typedef void (*qemu_plugin_vcpu_tb_trans_cb_t)(qemu_plugin_id_t id, struct qemu_plugin_tb *tb);

void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id, qemu_plugin_vcpu_tb_trans_cb_t cb);
void qemu_plugin_register_vcpu_tb_exec_cb(struct qemu_plugin_tb *tb, qemu_plugin_vcpu_udata_cb_t cb,
                                          enum qemu_plugin_cb_flags flags, void *userdata);
void qemu_plugin_register_vcpu_tb_exec_inline(struct qemu_plugin_tb *tb, enum qemu_plugin_op op,
                                              void *ptr, uint64_t imm);
void qemu_plugin_register_vcpu_insn_exec_inline(struct qemu_plugin_insn *insn, enum qemu_plugin_op op,
                                                void *ptr, uint64_t imm);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, qemu_plugin_udata_cb_t cb, void *userdata);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb *tb);
uint64_t qemu_plugin_tb_vaddr(const struct qemu_plugin_tb *tb);
struct qemu_plugin_insn *qemu_plugin_tb_get_insn(const struct qemu_plugin_tb *tb, size_t idx);
const void *qemu_plugin_insn_data(const struct qemu_plugin_insn *insn);
size_t qemu_plugin_insn_size(const struct qemu_plugin_insn *insn);
const char *qemu_plugin_insn_symbol(const struct qemu_plugin_insn *insn);

#define VISIBLE __attribute__((visibility("default")))
VISIBLE int qemu_plugin_version = 1;

/* ---- counting ---- */

static FILE *out;
static uint64_t total;
static uint64_t v5only;

static int marking;
static uint64_t markAddress;
static int markSeen;
static uint64_t spanStart;
static uint64_t spanCount;

/* Symbol counters live in a fixed open-addressed table: QEMU keeps the
 * address of each counter in the translated code, so they never move. */
#define SYMBOL_SLOTS 65536u
struct symbolCount {
    const char *name; /* qemu's own string, alive for the whole run */
    uint64_t count;
};
static struct symbolCount *symbols;
static int profileTop;

static uint64_t *symbolCounter(const char *name)
{
    uint32_t hash = 2166136261u; /* FNV-1a */
    const char *c;
    uint32_t i;
    if (name == NULL) {
        name = "?";
    }
    for (c = name; *c != '\0'; ++c) {
        hash = (hash ^ (unsigned char)*c) * 16777619u;
    }
    for (i = 0; i < SYMBOL_SLOTS; ++i) {
        struct symbolCount *slot = &symbols[(hash + i) % SYMBOL_SLOTS];
        if (slot->name == NULL) {
            slot->name = name;
            return &slot->count;
        }
        if (strcmp(slot->name, name) == 0) {
            return &slot->count;
        }
    }
    return NULL; /* full: the profile leaves such code out */
}

/* A32 encodings that ARMv5 added to ARMv4T. */
static int isArmV5Only(uint32_t word)
{
    if (word >> 28 == 0xFu) {
        return (word & 0xFE000000u) == 0xFA000000u     /* BLX to an address */
               || (word & 0xFD70F000u) == 0xF550F000u; /* PLD */
    }
    return (word & 0x0FFF0FF0u) == 0x016F0F10u     /* CLZ */
           || (word & 0x0FFFFFF0u) == 0x012FFF30u  /* BLX to a register */
           || (word & 0x0F900FF0u) == 0x01000050u  /* QADD, QSUB, QDADD, QDSUB */
           || (word & 0x0F900090u) == 0x01000080u  /* SMLAxy, SMLAWy, SMULWy, SMLALxy, SMULxy */
           || (word & 0x0E1000D0u) == 0x000000D0u; /* LDRD, STRD */
}

static void endSpan(void)
{
    fprintf(out, "span %" PRIu64 "\n", total - spanStart);
    ++spanCount;
}

/* Runs as the marked block starts, before its own instructions are added. */
static void arrived(unsigned int vcpu, void *userdata)
{
    (void)vcpu;
    (void)userdata;
    if (markSeen) {
        endSpan();
    }
    markSeen = 1;
    spanStart = total;
}

static void translated(qemu_plugin_id_t id, struct qemu_plugin_tb *tb)
{
    const size_t n = qemu_plugin_tb_n_insns(tb);
    size_t i;
    (void)id;
    if (marking && qemu_plugin_tb_vaddr(tb) == markAddress) {
        qemu_plugin_register_vcpu_tb_exec_cb(tb, arrived, QEMU_PLUGIN_CB_NO_REGS, NULL);
    }
    qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &total, n);
    for (i = 0; i < n; ++i) {
        struct qemu_plugin_insn *insn = qemu_plugin_tb_get_insn(tb, i);
        uint32_t word;
        if (qemu_plugin_insn_size(insn) != 4) {
            continue;
        }
        memcpy(&word, qemu_plugin_insn_data(insn), 4);
        if (isArmV5Only(word)) {
            qemu_plugin_register_vcpu_insn_exec_inline(insn, QEMU_PLUGIN_INLINE_ADD_U64, &v5only, 1);
        }
    }
    if (profileTop == 0) {
        return;
    }
    /* One add per run of instructions that belong to one symbol. */
    for (i = 0; i < n;) {
        struct qemu_plugin_insn *first = qemu_plugin_tb_get_insn(tb, i);
        const char *name = qemu_plugin_insn_symbol(first);
        size_t end = i + 1;
        uint64_t *counter;
        while (end < n && qemu_plugin_insn_symbol(qemu_plugin_tb_get_insn(tb, end)) == name) {
            ++end;
        }
        counter = symbolCounter(name);
        if (counter != NULL) {
            qemu_plugin_register_vcpu_insn_exec_inline(first, QEMU_PLUGIN_INLINE_ADD_U64, counter, end - i);
        }
        i = end;
    }
}

static int byCountDown(const void *a, const void *b)
{
    const struct symbolCount *x = a;
    const struct symbolCount *y = b;
    return (x->count < y->count) - (x->count > y->count);
}

static void finished(qemu_plugin_id_t id, void *userdata)
{
    (void)id;
    (void)userdata;
    if (marking) {
        fprintf(out, "tail %" PRIu64 "\n", markSeen ? total - spanStart : total);
        fprintf(out, "spans %" PRIu64 "\n", spanCount);
    }
    fprintf(out, "total %" PRIu64 "\n", total);
    fprintf(out, "v5only %" PRIu64 "\n", v5only);
    if (profileTop > 0) {
        unsigned int i;
        qsort(symbols, SYMBOL_SLOTS, sizeof *symbols, byCountDown);
        for (i = 0; i < SYMBOL_SLOTS && (int)i < profileTop && symbols[i].count > 0; ++i) {
            fprintf(out, "symbol %" PRIu64 " %s\n", symbols[i].count, symbols[i].name);
        }
    }
    fclose(out);
}

static int refuse(const char *what, const char *argument)
{
    fprintf(stderr, "count-plugin: %s: %s\n", what, argument);
    return -1;
}

VISIBLE int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t *info, int argc, char **argv)
{
    const char *outPath = NULL;
    int i;
    (void)info;
    for (i = 0; i < argc; ++i) {
        char *end = NULL;
        if (strncmp(argv[i], "out=", 4) == 0) {
            outPath = argv[i] + 4;
        } else if (strncmp(argv[i], "profile=", 8) == 0) {
            profileTop = (int)strtol(argv[i] + 8, &end, 10);
            if (*end != '\0' || profileTop < 1) {
                return refuse("profile needs a number of symbols", argv[i]);
            }
        } else if (strncmp(argv[i], "mark=", 5) == 0) {
            markAddress = strtoull(argv[i] + 5, &end, 16);
            if (*end != '\0' || end == argv[i] + 5) {
                return refuse("mark needs a hexadecimal address", argv[i]);
            }
            marking = 1;
        } else {
            return refuse("unknown argument", argv[i]);
        }
    }
    if (outPath == NULL) {
        return refuse("no output file", "give out=FILE");
    }
    out = fopen(outPath, "w");
    if (out == NULL) {
        return refuse("cannot write", outPath);
    }
    if (profileTop > 0) {
        symbols = calloc(SYMBOL_SLOTS, sizeof *symbols);
        if (symbols == NULL) {
            return refuse("no memory for the profile", argv[0]);
        }
    }
    qemu_plugin_register_vcpu_tb_trans_cb(id, translated);
    qemu_plugin_register_atexit_cb(id, finished, NULL);
    return 0;
}
