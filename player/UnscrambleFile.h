#pragma once

// The movie transform: every byte of `source` combined by exclusive or with a
// byte of `key`, chosen by the byte's offset alone, written to `destination`
// (made anew, readable by the user alone; a symbolic link at its name is
// replaced, never followed). Its own inverse: transforming the
// result again with the same key gives back the source byte for byte.
// All three are zero-terminated byte strings; the key must not be empty.
// A file that cannot be opened is reported in a message box; the transform
// always returns to its caller.
void UnscrambleFile(const char* source, const char* key, const char* destination);
