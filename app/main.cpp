#include "engine/core/Runtime.h"
int main() { engine::Runtime rt; rt.StepFixed(); return 0; }
