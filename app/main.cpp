#include "platform/core/Engine.h"
int main() { tv::Engine e; e.Run(3); return 0; }
