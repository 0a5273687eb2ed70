/*
 * Hands the command line to the start-up routine and returns its result.
 */
#include "kalvorstartup.h"

int main(int argc, char *argv[])
{
    return kalvorMain(argc, argv);
}
