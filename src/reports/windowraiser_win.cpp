/*
 * Steps down the window order from the foreground window, comparing titles as bytes in the local
 * code page, cut at 253 bytes.
 */
#include "windowraiser.h"

#include <windows.h>

void WindowRaiser::raiseByTitle(const QString &text)
{
    const QByteArray wanted = text.toLocal8Bit();
    HWND window = GetForegroundWindow();
    while (window && (window = GetWindow(window, GW_HWNDNEXT)) != nullptr) {
        char title[255] = {};
        GetWindowTextA(window, title, sizeof(title) - 1);
        if (QByteArray(title).contains(wanted))
            SetForegroundWindow(window);
    }
}
