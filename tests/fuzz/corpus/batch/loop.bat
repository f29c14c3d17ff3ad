@echo off
:top
if "%1"=="" goto end
echo %1 %PATH% >>out.txt
shift
goto top
:end
type nul < in.txt | sort > %0.out
