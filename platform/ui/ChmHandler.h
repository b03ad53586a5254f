#pragma once

// Whether the desktop has a program registered for CHM files, as xdg-mime
// reports the default application of their types.
class ChmHandler {
  public:
    static bool Registered();
};
