@ The Linux 2.4 system calls the console's C library uses, in the old ABI:
@ the call's number is the immediate of "swi 0x900000 + number", arguments
@ in r0 to r6, the result in r0, an error as -errno. Each __sys_NAME returns
@ the kernel's result as it is; ConsoleLibc.c turns errors into errno.
@ Only calls the 2.4 kernel has: no *at calls, no futex, no exit_group.
	.text
	.arm

@ Every stub loads r4 to r6 from the stack for the calls with five or six
@ arguments; the others ignore them.
.macro	SYSCALL name, number
	.globl	__sys_\name
	.type	__sys_\name, %function
	.p2align 2
__sys_\name:
	stmfd	sp!, {r4, r5, r6, lr}
	ldr	r4, [sp, #16]
	ldr	r5, [sp, #20]
	ldr	r6, [sp, #24]
	swi	0x900000 + \number
	ldmfd	sp!, {r4, r5, r6, lr}
	bx	lr
	.size	__sys_\name, . - __sys_\name
.endm

	SYSCALL	exit, 1
	SYSCALL	read, 3
	SYSCALL	write, 4
	SYSCALL	open, 5
	SYSCALL	close, 6
	SYSCALL	link, 9
	SYSCALL	unlink, 10
	SYSCALL	execve, 11
	SYSCALL	chdir, 12
	SYSCALL	getpid, 20
	SYSCALL	access, 33
	SYSCALL	sync, 36
	SYSCALL	kill, 37
	SYSCALL	rename, 38
	SYSCALL	mkdir, 39
	SYSCALL	dup, 41
	SYSCALL	pipe, 42
	SYSCALL	times, 43
	SYSCALL	brk, 45
	SYSCALL	ioctl, 54
	SYSCALL	dup2, 63
	SYSCALL	gettimeofday, 78
	SYSCALL	munmap, 91
	SYSCALL	ftruncate, 93
	SYSCALL	wait4, 114
	SYSCALL	llseek, 140
	SYSCALL	select, 142
	SYSCALL	sched_yield, 158
	SYSCALL	nanosleep, 162
	SYSCALL	rt_sigaction, 174
	SYSCALL	rt_sigprocmask, 175
	SYSCALL	getcwd, 183
	SYSCALL	mmap2, 192
	SYSCALL	stat64, 195
	SYSCALL	lstat64, 196
	SYSCALL	fstat64, 197
	SYSCALL	fcntl64, 221

@ The return path of a signal handler, given to the kernel as the handler's
@ restorer. A handler without SA_SIGINFO (ours never ask for it) gets the
@ plain signal frame, which sigreturn (119) unwinds; rt_sigreturn would read
@ it as the other frame.
	.globl	__console_sigreturn
	.type	__console_sigreturn, %function
	.p2align 2
__console_sigreturn:
	swi	0x900000 + 119
	.size	__console_sigreturn, . - __console_sigreturn

@ int __sys_clone(int flags, void *stack, int (*fn)(void *), void *arg):
@ the child runs fn(arg) on the new stack and exits with its result.
	.globl	__sys_clone
	.type	__sys_clone, %function
	.p2align 2
__sys_clone:
	str	r3, [r1, #-4]!
	str	r2, [r1, #-4]!
	swi	0x900000 + 120
	cmp	r0, #0
	bxne	lr			@ the parent, or an error
	mov	fp, #0
	ldr	r1, [sp], #4		@ the child: fn
	ldr	r0, [sp], #4		@ and arg, from its own stack
	mov	lr, pc
	bx	r1
	swi	0x900000 + 1
	.size	__sys_clone, . - __sys_clone

	.section .note.GNU-stack, "", %progbits
