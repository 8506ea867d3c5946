#pragma once
// --set-password and --reset-password: the gate's pass word chosen, or given
// back to the shipped one, from the command line, in the settings file the
// gate reads. Each returns the process's exit code: 0 done, 1 refused or
// failed, with a message that never holds the word.

int SetPassword();
int ResetPassword();
