// oq-wine-desktop: holds Wine's desktop open while the Windows tests run under Wine.
//
// Wine's desktop (its explorer.exe) ends about a second after the last program that uses it,
// and the next program starts a new one. A program that starts while one desktop closes or
// the next one is still coming up finds no display driver, and its first window fails
// ("Invalid window handle"; SDL: "Unable to create Helper Window"). Windows keeps its
// desktop for the whole session, so the test scripts hold Wine's the same way: this
// program makes the window SDL makes first, says "ready" once that worked (or why it did
// not), and then keeps the desktop until its standard input closes.
#include <windows.h>

#include <cstdio>

int main() {
    const HWND window = CreateWindowExW(0, L"STATIC", L"oq-wine-desktop", 0, 0, 0, 0, 0,
                                        HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) {
        std::printf("failed %lu\n", GetLastError());
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    char buffer[256];
    DWORD read = 0;
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    while (ReadFile(input, buffer, sizeof buffer, &read, nullptr) && read > 0) {}
    DestroyWindow(window);
    return 0;
}
