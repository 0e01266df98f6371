// Every game test starts from the same random stream (support/SeededTests.h).
#include "support/SeededTests.h"
