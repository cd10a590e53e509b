// Placeholder until the executable's options land.
int main() { return 0; }
