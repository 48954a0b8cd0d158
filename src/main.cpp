/*
 * Passes the command line to mdlMain::Run and returns its exit code.
 */
#include "app/mdlMain.h"

int main(int argc, char* argv[]) { return mdlMain::Run(argc, argv); }
