/*
 * Hands the command line to ProgramMain and returns its result.
 */
#include "forms/main/ProgramMain.h"

int main(int argc, char** argv)
{
    return Quorix::ProgramMain(argc, argv);
}
