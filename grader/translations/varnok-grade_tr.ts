<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr_TR">
<context>
    <name>grade</name>
    <message>
        <location filename="../casetable.cpp" line="133"/>
        <source>%1 columns, at most 7 are allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../casetable.cpp" line="138"/>
        <source>only one column: the columns are separated by tabs, not spaces</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../casetable.cpp" line="154"/>
        <source>the position &quot;%1&quot; is not a whole number from 0 to 4095</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../casetable.cpp" line="161"/>
        <source>the inscription holds &quot;%1&quot;, which the Turkish code page has no cell for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../casetable.cpp" line="174"/>
        <source>the stop &quot;%1&quot; is neither normal, error nor one of the machine&apos;s stop texts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../casetable.cpp" line="181"/>
        <source>the tape holds &quot;%1&quot;, which the Turkish code page has no cell for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../casetable.cpp" line="191"/>
        <source>the step limit &quot;%1&quot; is not a whole number greater than 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../casetable.cpp" line="200"/>
        <source>the points &quot;%1&quot; are not a number of 0 or more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../csvreport.cpp" line="34"/>
        <source>program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../csvreport.cpp" line="37"/>
        <source>points</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../csvreport.cpp" line="37"/>
        <source>percent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../csvreport.cpp" line="37"/>
        <source>problem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../files.cpp" line="25"/>
        <source>no such file or folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../files.cpp" line="28"/>
        <source>permission denied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../files.cpp" line="30"/>
        <source>a part of the path is not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../files.cpp" line="32"/>
        <source>too many symbolic links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../files.cpp" line="34"/>
        <source>the name is too long</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../files.cpp" line="36"/>
        <source>it is a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../files.cpp" line="38"/>
        <source>input/output error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../files.cpp" line="46"/>
        <source>cannot read %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../files.cpp" line="56"/>
        <source>it is a folder, not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../files.cpp" line="58"/>
        <source>it is a FIFO, not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../files.cpp" line="60"/>
        <source>it is a device, not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../files.cpp" line="62"/>
        <source>it is a socket, not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../files.cpp" line="64"/>
        <source>it is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../files.cpp" line="83"/>
        <source>%1 bytes, more than the %2 a program file may hold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../files.cpp" line="90"/>
        <source>a binary file, not a program: a zero byte at offset %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../files.cpp" line="98"/>
        <source>%1 bytes, more than the %2 a case table may hold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../files.cpp" line="106"/>
        <source>more than the %1 bytes a case table may hold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../files.cpp" line="114"/>
        <source>cannot read the folder %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../grading.cpp" line="64"/>
        <source>an error stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../grading.cpp" line="89"/>
        <source>the file holds no program: it is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../grading.cpp" line="144"/>
        <source>(blank)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../grading.cpp" line="151"/>
        <source>the tape is %1, expected %2 (the first difference at cell %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../grading.cpp" line="162"/>
        <source>step limit exceeded: %1 steps without a stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../grading.cpp" line="180"/>
        <source>stopped with &quot;%1&quot;, expected %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main.cpp" line="106"/>
        <source>case %1 (line %2) left out: the reference reaches the step limit of %3 steps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main.cpp" line="110"/>
        <source>case %1 left out: the reference reaches the step limit of %2 steps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main.cpp" line="148"/>
        <source>%1: read as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main.cpp" line="150"/>
        <source>windows-1254, since it is not valid UTF-8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main.cpp" line="160"/>
        <source>no program files: the folders given hold no *.vnk file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main.cpp" line="168"/>
        <source>the reference program cannot be used: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main.cpp" line="179"/>
        <source>%1 holds no case</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../main.cpp" line="201"/>
        <source>cannot create %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="24"/>
        <source>Run N programs at a time (default: one a processor core).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="25"/>
        <source>Mark passed and failed cases with + and - instead of ✓ and ✗.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="26"/>
        <location filename="../options.cpp" line="27"/>
        <location filename="../options.cpp" line="28"/>
        <location filename="../options.cpp" line="29"/>
        <source>FILE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="26"/>
        <source>Write the table as CSV for a spreadsheet (see below).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="27"/>
        <source>Write every result as JSON: each program&apos;s every case with its verdict, stop, steps, tape and reason.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="28"/>
        <source>Write JUnit XML: one test suite a program, one test case a case.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="29"/>
        <source>The teacher&apos;s program: a case with empty stop and tape columns expects what it does.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="30"/>
        <source>Add N generated cases, each expected to end as the reference ends (needs --reference).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="31"/>
        <source>CHARS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="31"/>
        <source>The symbols of the generated inscriptions (default: those of the table&apos;s inscriptions, or 01).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="32"/>
        <source>The length of the generated inscriptions (default 1-8).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="33"/>
        <source>The start position of the generated cases (default 0).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="34"/>
        <source>The seed of the generated cases (default: a new one, shown in every report).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="35"/>
        <source>Print this help and exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="36"/>
        <source>Print the version and exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="70"/>
        <source>unknown option &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="75"/>
        <source>%1 needs a value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="93"/>
        <source>--jobs needs a whole number from 1 to 1024</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="103"/>
        <source>--%1 needs a file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="109"/>
        <source>--random needs a whole number from 0 to 1000000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="112"/>
        <source>--random needs --reference: the generated cases expect what the reference does</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="116"/>
        <source>--%1 has no use without --random</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="122"/>
        <source>--alphabet needs at least one symbol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="128"/>
        <source>--length needs MIN-MAX, two whole numbers from 0 to 4096, MIN not above MAX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="134"/>
        <source>--position needs a whole number from 0 to 4095</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="139"/>
        <source>--seed needs a whole number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="146"/>
        <source>no case table given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="148"/>
        <source>no program file or folder given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="161"/>
        <source>usage: varnok-grade [options] CASES PROGRAM-OR-FOLDER...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="162"/>
        <source>Try &apos;varnok-grade --help&apos; for more.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="178"/>
        <source>Usage: varnok-grade [options] CASES PROGRAM-OR-FOLDER...

Runs every program on every case of the case table CASES, exactly as
varnok-run runs it, and reports which cases each program passes. A folder
stands for its *.vnk files, sorted by name (not those in its subfolders).

Options:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../options.cpp" line="213"/>
        <source>
The case table is a text file, UTF-8 or windows-1254 (a file that is not
valid UTF-8 is read as windows-1254). One case a line, its columns
separated by tabs; blank lines and lines starting with # are skipped, so
a first line of column names may start with #. Trailing empty columns may
be left out. The columns, and what an empty one means:
  1 name         shown in the reports (empty: the line number)
  2 position     the start position, 0 to 4095 (empty: 0)
  3 inscription  the start inscription (empty: nothing written)
  4 stop         normal: the run ends with &quot;normal sonlanma.&quot;; error: any
                 other stop but the step limit; or one stop text exactly,
                 such as &quot;bant aşımı!&quot; (empty: not checked)
  5 tape         the cells from the first to the last that is not blank,
                 blanks between them written as 0; - means not checked
                 (empty: an all-blank tape)
  6 steps        the step limit; a run that reaches it fails the case with
                 &quot;step limit exceeded&quot; (empty: %1)
  7 points       the weight of the case (empty: 1)
With --reference, a case whose stop and tape columns are both empty takes
the reference program&apos;s stop and tape as expected; a case whose reference
run reaches the step limit is left out, with a note.

On a terminal a table shows a row a program and a column a case, with the
points and the percentage, and under it the first reason of every failed
case, ending with the varnok-run command that repeats the run. Control
characters are shown in caret notation (^[ for ESC). A progress bar goes
to standard error when it is a terminal and grading takes more than a
second.

CSV: UTF-8 with a byte order mark, fields separated by semicolons and
numbers written with a decimal comma, as a spreadsheet in a Turkish locale
reads them; a row a program, a column a case (1 passed, 0 failed), then
the points, the percentage and why a program could not be graded.
A file name that begins with = + - or @ is written after an apostrophe,
so that a spreadsheet does not take it for a formula.

A program file that cannot be read, is a folder, a FIFO or a device, is
larger than 262,144 bytes, holds a zero byte (a binary file) or no text
fails every case with that reason; the other programs are not affected.

Exit status:
  0  every case of every program passed
  1  some case failed
  2  a usage error, a case table that cannot be read or has bad lines
     (each reported as CASES:LINE: message), a reference program that
     cannot be read, or output that could not be written
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../terminalreport.cpp" line="38"/>
        <location filename="../terminalreport.cpp" line="61"/>
        <source>Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../terminalreport.cpp" line="49"/>
        <location filename="../terminalreport.cpp" line="64"/>
        <source>Points</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../terminalreport.cpp" line="53"/>
        <source>Cases: %1 from %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../terminalreport.cpp" line="54"/>
        <source>, reference %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../terminalreport.cpp" line="56"/>
        <source>Generated cases: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../terminalreport.cpp" line="58"/>
        <source>Note: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../terminalreport.cpp" line="94"/>
        <source>%1: every case fails: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../terminalreport.cpp" line="102"/>
        <source>%1, case %2 (%3): %4 — %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../terminalreport.cpp" line="120"/>
        <source>Failed cases, the first reason of each:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../terminalreport.cpp" line="136"/>
        <source>%1 of %2 programs passed every case.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
