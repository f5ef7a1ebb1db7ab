/*
 * Plays a replaceable warning sound, kept in a function-local static that is built on first use,
 * and falls back to the system beep while none is set.
 */
#include "ui/catalog/WarningSound.h"

#include <QApplication>

namespace {

std::function<void()>& Sound()
{
    static std::function<void()> sound;
    return sound;
}

} // namespace

void WarningSound()
{
    if (Sound())
        Sound()();
    else
        QApplication::beep();
}

std::function<void()> SetWarningSound(std::function<void()> sound)
{
    std::function<void()> previous = std::move(Sound());
    Sound() = std::move(sound);
    return previous;
}
