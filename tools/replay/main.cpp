// Placeholder until the replay tool exists.
int main() { return 2; }
