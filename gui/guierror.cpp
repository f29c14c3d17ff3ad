/*
 * Passes the error code and place unchanged to runerror, which must not return because guiioerror
 * is declared noreturn.
 */
#include "guierror.h"

#include "shell/fatal.h"

void guiioerror(int code, uint16_t file, uint16_t step) { runerror(code, file, step); }
