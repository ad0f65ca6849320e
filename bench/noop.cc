// mrd_static_true: a statically linked program that does nothing. Timing it
// gives the floor of starting and ending one process on this machine.
int main() { return 0; }
