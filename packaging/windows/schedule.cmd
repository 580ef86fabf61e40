@echo off
rem The daily run of kestovar with Task Scheduler, at 00:05 each day, for
rem the board in C:\BBS (the folder of its KESTOVAR.CFG), as the user who
rem runs this. Edit the two folders, then run this file once. With -q a
rem run that completes prints nothing; warnings and failures are in the
rem task's history. Instead of this, kestovar-task.xml can be imported:
rem   schtasks /Create /TN kestovar /XML kestovar-task.xml
set KESTOVAR=C:\kestovar\kestovar.exe
set BOARD=C:\BBS
schtasks /Create /F /TN kestovar /SC DAILY /ST 00:05 /TR "\"%KESTOVAR%\" -q -C \"%BOARD%\""
