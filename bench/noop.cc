// mrd_noop: a static program that does nothing, the solver of the floor run.
int main() { return 0; }
