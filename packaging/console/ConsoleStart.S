@ The console program's entry. The 2.4 kernel starts it with sp at argc,
@ then argv's pointers, a null, the environment's pointers and a null; no
@ registers are set. fp is cleared so that a backtrace ends here.
	.text
	.arm
	.globl	_start
	.type	_start, %function
	.p2align 2
_start:
	mov	fp, #0
	mov	lr, #0
	ldr	r0, [sp]		@ argc
	add	r1, sp, #4		@ argv
	add	r2, r1, r0, lsl #2
	add	r2, r2, #4		@ the environment, after argv's null
	bic	sp, sp, #7		@ 8-byte aligned for the C code
	bl	__console_start		@ never returns
	.size	_start, . - _start

@ The program's handle for the destructors C++ registers at start.
	.data
	.globl	__dso_handle
	.hidden	__dso_handle
	.p2align 2
__dso_handle:
	.word	0

	.section .note.GNU-stack, "", %progbits
