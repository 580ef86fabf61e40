# cmake -DINPUT=FILE -DOUTPUT=FILE -P crlf.cmake: copies a text file with
# its line ends made CR LF (the Windows package's text).
file(READ ${INPUT} text)
string(REGEX REPLACE "\r?\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
