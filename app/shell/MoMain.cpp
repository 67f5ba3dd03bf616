// Program entry. Start-up grows here as the subsystems arrive.
int main() { return 0; }
