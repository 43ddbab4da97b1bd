/*
 * A program whose instruction count is known to the instruction, for the
 * counter's test (count-check.sh). No C library: the whole program is the
 * assembly below, started at _start and ended by the exit system call.
 *
 * _start executes one ARMv5 CLZ, then arrives at mark 11 times, calling
 * spin(100 k) between the k-th arrival and the next (k = 1 to 10). spin(n)
 * executes 3 n + 3 instructions, so the k-th span is 300 k + 10: mark's
 * return (1), add, mov and bl (3), spin, cmp and bne (2), bl to mark (1).
 */
__asm__(
    "    .text\n"
    "    .arm\n"
    "    .global _start\n"
    "    .type _start, %function\n"
    "_start:\n"
    "    mov r4, #0\n"
    "    .inst 0xe16f1f14\n" /* clz r1, r4: ARMv5 */
    "1:  bl mark\n"
    "    add r4, r4, #100\n"
    "    mov r0, r4\n"
    "    bl spin\n"
    "    cmp r4, #1000\n"
    "    bne 1b\n"
    "    bl mark\n"
    "    mov r0, #0\n"
    "    mov r7, #1\n" /* exit */
    "    swi #0\n"
    "    .size _start, . - _start\n"
    "\n"
    "    .global mark\n"
    "    .type mark, %function\n"
    "mark:\n"
    "    bx lr\n"
    "    .size mark, . - mark\n"
    "\n"
    "    .global spin\n"
    "    .type spin, %function\n"
    "spin:\n"
    "    cmp r0, #0\n"
    "    bxeq lr\n"
    "2:  subs r0, r0, #1\n"
    "    mov r0, r0\n"
    "    bne 2b\n"
    "    bx lr\n"
    "    .size spin, . - spin\n");
