#include "ModalityWalkHost.h"

#include <QThread>

#include <cstdio>

ModalityWalkHost::~ModalityWalkHost() = default;

void ModalityWalkHost::Wait(int milliseconds)
{
    if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void ModalityWalkHost::Warning(const std::string& title, const std::string& text)
{
    std::printf("%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stdout);
}

void ModalityWalkHost::Information(const std::string& title, const std::string& text)
{
    std::printf("%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stdout);
}
