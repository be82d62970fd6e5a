/*
 * Puts a JUCE component on the desktop with a window peer that has no native window behind it. The
 * constructor's addToDesktop call leads to createNewPeer, which supplies that peer; key presses
 * then enter through the peer and follow JUCE's own route to the focused component. The peer only
 * remembers its bounds and full-screen flag, and its drawing and window-order calls do nothing.
 */
#include "HeadlessWindow.h"

namespace kestrune::test
{
namespace
{
    /** A window of its own that draws nowhere and always holds the platform's focus. */
    class HeadlessPeer : public juce::ComponentPeer
    {
    public:
        HeadlessPeer (juce::Component& owner, int windowStyle) : juce::ComponentPeer (owner, windowStyle) {}

        void* getNativeHandle() const override { return nullptr; }
        void setVisible (bool) override {}
        void setTitle (const juce::String&) override {}
        void setBounds (const juce::Rectangle<int>& newBounds, bool isNowFullScreen) override
        {
            bounds = newBounds;
            fullScreen = isNowFullScreen;
        }
        juce::Rectangle<int> getBounds() const override { return bounds; }
        juce::Point<float> localToGlobal (juce::Point<float> relativePosition) override
        {
            // Screen and local positions differ only by the window's origin: with the window at
            // (100, 50), local (10, 5) is (110, 55) on the screen. globalToLocal must stay the
            // exact inverse.
            return relativePosition + bounds.getPosition().toFloat();
        }
        juce::Point<float> globalToLocal (juce::Point<float> screenPosition) override
        {
            return screenPosition - bounds.getPosition().toFloat();
        }
        using juce::ComponentPeer::globalToLocal;
        using juce::ComponentPeer::localToGlobal;
        void setMinimised (bool) override {}
        bool isMinimised() const override { return false; }
        void setFullScreen (bool shouldBeFullScreen) override { fullScreen = shouldBeFullScreen; }
        bool isFullScreen() const override { return fullScreen; }
        void setIcon (const juce::Image&) override {}
        bool contains (juce::Point<int> localPosition, bool) const override
        {
            // The position is local, so the bounds are moved to the origin first. For a 420 wide
            // window x = 419 is inside and x = 420 is not.
            return bounds.withZeroOrigin().contains (localPosition);
        }
        OptionalBorderSize getFrameSizeIfPresent() const override { return OptionalBorderSize { {} }; }
        juce::BorderSize<int> getFrameSize() const override { return {}; }
        // JUCE takes false to mean that the peer cannot change this, and replaces the window with
        // a new one.
        bool setAlwaysOnTop (bool) override { return true; }
        void toFront (bool) override {}
        void toBehind (juce::ComponentPeer*) override {}
        // JUCE checks this after grabFocus and gives a component the keyboard focus only if its
        // peer is focused. Returning true is what lets grabFocus do nothing.
        bool isFocused() const override { return true; }
        void grabFocus() override {}
        void repaint (const juce::Rectangle<int>&) override {}
        void performAnyPendingRepaintsNow() override {}
        void setAlpha (float) override {}
        juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }
        void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

    private:
        juce::Rectangle<int> bounds;
        bool fullScreen = false;
    };
} // namespace

HeadlessWindow::HeadlessWindow (juce::Rectangle<int> bounds)
{
    setWantsKeyboardFocus (true);
    setBounds (bounds);
    // Creates the peer through the virtual createNewPeer. During this constructor the call reaches
    // HeadlessWindow's version, not an override in a derived class.
    addToDesktop (0);
    setVisible (true);
}

HeadlessWindow::~HeadlessWindow()
{
    removeFromDesktop();
}

juce::ComponentPeer* HeadlessWindow::createNewPeer (int styleFlags, void*)
{
    // The component takes ownership of the peer and deletes it when it leaves the desktop.
    return new HeadlessPeer (*this, styleFlags);
}

bool HeadlessWindow::pressKey (const juce::KeyPress& key)
{
    if (auto* peer = getPeer())
        return peer->handleKeyPress (key);

    return false;
}

void HeadlessWindow::type (const juce::String& text)
{
    // The character serves as key code and as text, with no modifiers: a capital A arrives without
    // shift. Whether a component used the key is not reported.
    for (auto character : text)
        pressKey (juce::KeyPress (static_cast<int> (character), juce::ModifierKeys(), character));
}
} // namespace kestrune::test
