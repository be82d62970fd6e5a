#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrune::test
{
/** A top-level component on the desktop whose window needs no display. Components inside it are
    showing, so they can take the keyboard focus as in a real window: focus changes, focus-lost
    notifications and key presses go through JUCE's own focus handling, and a key press reaches
    whichever component has the focus, then its parents, as the platform's window would send it.

    The window itself wants the keyboard focus: grabKeyboardFocus() on it is what a click on an
    empty part of the editor does to an open inline editor. */
class HeadlessWindow : public juce::Component
{
public:
    explicit HeadlessWindow (juce::Rectangle<int> bounds = { 0, 0, 420, 435 });
    ~HeadlessWindow() override;

    /** Delivers one key press through the window's peer; true when a component used it. */
    bool pressKey (const juce::KeyPress& key);

    /** One key press per character of the text, as typing it would send them. */
    void type (const juce::String& text);

protected:
    juce::ComponentPeer* createNewPeer (int styleFlags, void* nativeWindowToAttachTo) override;
};
} // namespace kestrune::test
