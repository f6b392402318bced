@ECHO OFF
REM Greets whoever is named: GREET.BAT NAME
ECHO Hello, %1!
ECHO This was %0, expanded into the launch batch file.
cal
