#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace swf {

// What reading the whole movie has used of the limits so far, and what it
// noticed without refusing.
struct ReadBudget {
    size_t tags = 0;
    size_t edges = 0;
    int spriteNesting = 0;
    std::vector<std::string> warnings;  // at most kMaxWarnings
    static constexpr size_t kMaxWarnings = 100;

    void warn(std::string text) {
        if (warnings.size() < kMaxWarnings) warnings.push_back(std::move(text));
    }
};

}  // namespace swf
