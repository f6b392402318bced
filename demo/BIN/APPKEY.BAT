@ECHO OFF
REM The System Manager command: %1 is the application key code.
ECHO Application key code: %1
date
