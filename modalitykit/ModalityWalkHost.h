#pragma once

// What a compensation walk needs from whoever runs it: pauses and message
// boxes. The viewer answers through its own dialogs so tests and batch runs
// need no person; the defaults here block for the pause and print the boxes.
#include "modalitykit_global.h"

#include <string>

class MODALITYKIT_EXPORT ModalityWalkHost {
public:
    virtual ~ModalityWalkHost();
    // A pause between the walk's actions; blocks the calling thread.
    virtual void Wait(int milliseconds);
    virtual void Warning(const std::string& title, const std::string& text);
    virtual void Information(const std::string& title, const std::string& text);
};
