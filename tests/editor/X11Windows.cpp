/*
 * Reads X windows back from the server as images and polls them until a caller's condition holds.
 * waitForSteadyPicture() wraps waitForPicture(), which idles, then calls captureXWindow(), then
 * tests the result. Captures and pointer moves share one display connection, while each
 * XParentWindow opens and closes its own.
 */
#include "X11Windows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kestrune::test
{
namespace
{
    /** The tests' own connection, apart from those of the JUCE copies in the process. */
    Display* testDisplay()
    {
        // Opened on the first call and kept for the life of the process. A failed open leaves null
        // for good, so callers check for it.
        static Display* const display = XOpenDisplay (nullptr);
        return display;
    }

    bool samePicture (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> movingArea)
    {
        // A null image equals nothing, so a first capture compared with an empty predecessor is
        // never a match; nor is one taken across a resize.
        if (!a.isValid() || !b.isValid() || a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (!movingArea.contains (x, y) && a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }
} // namespace

juce::Image captureXWindow (unsigned long window)
{
    auto* display = testDisplay();

    if (display == nullptr || window == 0)
        return {};

    XSync (display, False);
    XWindowAttributes attributes {};

    // A mapped window with an unmapped ancestor is not viewable, and XGetImage would raise an X
    // error for it.
    if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return {};

    // The server answers only for a rectangle that lies wholly on the screen.
    int x = 0;
    int y = 0;
    Window child = 0;
    // The attributes' x and y are relative to the parent window, so the origin is translated to
    // root coordinates for the screen check.
    XTranslateCoordinates (display, window, attributes.root, 0, 0, &x, &y, &child);

    // On a screen 1920 wide, a window 420 wide passes at x = 1500 and gives a null image at x =
    // 1501.
    if (x < 0 || y < 0 || x + attributes.width > WidthOfScreen (attributes.screen) ||
        y + attributes.height > HeightOfScreen (attributes.screen))
        return {};

    auto* image = XGetImage (display,
                             window,
                             0,
                             0,
                             static_cast<unsigned int> (attributes.width),
                             static_cast<unsigned int> (attributes.height),
                             AllPlanes,
                             ZPixmap);

    if (image == nullptr)
        return {};

    // The pixels start uncleared because the loop below writes every one.
    juce::Image picture (juce::Image::RGB, attributes.width, attributes.height, false);

    for (int row = 0; row < attributes.height; ++row)
        for (int column = 0; column < attributes.width; ++column)
        {
            // The shifts expect eight bits each with red on top: 0x336699 becomes red 0x33, green
            // 0x66, blue 0x99.
            const auto pixel = XGetPixel (image, column, row);
            picture.setPixelAt (column,
                                row,
                                juce::Colour (static_cast<juce::uint8> ((pixel & image->red_mask) >> 16),
                                              static_cast<juce::uint8> ((pixel & image->green_mask) >> 8),
                                              static_cast<juce::uint8> (pixel & image->blue_mask)));
        }

    XDestroyImage (image);
    return picture;
}

juce::Image waitForPicture (unsigned long window,
                            const std::function<void()>& idle,
                            const std::function<bool (const juce::Image&)>& isReady,
                            int timeoutMilliseconds)
{
    // The deadline is tested only after a capture, so even a zero timeout yields one capture, and
    // a wait can overrun by a round.
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;

    for (;;)
    {
        const auto until = juce::Time::getMillisecondCounterHiRes() + 100.0;
        while (juce::Time::getMillisecondCounterHiRes() < until)
        {
            idle();
            juce::Thread::sleep (5);
        }

        auto picture = captureXWindow (window);

        // On timeout the picture may be null or not ready, so callers have to check what they get.
        if ((picture.isValid() && isReady (picture)) || juce::Time::getMillisecondCounterHiRes() > deadline)
            return picture;
    }
}

juce::Image waitForSteadyPicture (unsigned long window,
                                  juce::Rectangle<int> movingArea,
                                  const std::function<void()>& idle,
                                  const std::function<bool (const juce::Image&)>& isReady,
                                  int timeoutMilliseconds)
{
    juce::Image previous;

    return waitForPicture (
        window,
        idle,
        [&] (const juce::Image& picture)
        {
            // The predecessor is replaced on every valid capture, ready or not, so the comparison
            // is with the latest one. With ready captures A, B, B the third ends the wait.
            const bool steady = isReady (picture) && samePicture (picture, previous, movingArea);
            previous = picture;
            return steady;
        },
        timeoutMilliseconds);
}

void parkPointer()
{
    if (auto* display = testDisplay())
    {
        auto* screen = DefaultScreenOfDisplay (display);
        // With None as the source window the move is unconditional, and the target is relative to
        // the root: 1919, 1079 on a 1920 x 1080 screen.
        XWarpPointer (display,
                      None,
                      RootWindowOfScreen (screen),
                      0,
                      0,
                      0,
                      0,
                      WidthOfScreen (screen) - 1,
                      HeightOfScreen (screen) - 1);
        XSync (display, False);
    }
}

XParentWindow::XParentWindow (int width, int height)
{
    auto* connection = XOpenDisplay (nullptr);
    display = connection;

    // Without a display the window stays 0, id() returns 0 and childBounds() is empty.
    if (connection == nullptr)
        return;

    const int screen = DefaultScreen (connection);
    window = XCreateSimpleWindow (connection,
                                  RootWindow (connection, screen),
                                  0,
                                  0,
                                  static_cast<unsigned int> (width),
                                  static_cast<unsigned int> (height),
                                  0,
                                  BlackPixel (connection, screen),
                                  BlackPixel (connection, screen));
    XMapWindow (connection, window);
    // Waits until the server has handled the creation and mapping, so that another connection can
    // use the id as soon as the constructor returns.
    XSync (connection, False);
}

XParentWindow::~XParentWindow()
{
    if (auto* connection = static_cast<Display*> (display))
    {
        if (window != 0)
            XDestroyWindow (connection, window);

        XCloseDisplay (connection);
    }
}

juce::Rectangle<int> XParentWindow::childBounds() const
{
    auto* connection = static_cast<Display*> (display);

    if (connection == nullptr)
        return {};

    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    juce::Rectangle<int> bounds;

    if (XQueryTree (connection, window, &root, &parent, &children, &count) != 0 && count > 0)
    {
        // XQueryTree lists children from bottom to top, so the last is the topmost. Its position
        // is relative to this window.
        XWindowAttributes attributes {};
        if (XGetWindowAttributes (connection, children[count - 1], &attributes) != 0)
            bounds = { attributes.x, attributes.y, attributes.width, attributes.height };
    }

    // Xlib allocates the list and the caller must free it; it stays null when there are no
    // children.
    if (children != nullptr)
        XFree (children);

    return bounds;
}
} // namespace kestrune::test
