#pragma once
// Windows kept inside the screen: a window that would open larger than the screen's available
// area (a size saved on a larger screen, a design size wider than a small screen) is shrunk to
// it, never below its own minimum, and moved so that it lies inside.
class QWidget;

// Fits a top-level window into the available area of its screen now. Maximised, full-screen
// and minimised windows, and child widgets, are left alone.
void FitIntoScreen(QWidget* window);

// From now on every top-level window of the application is fitted once it has been shown
// (after its own show handling has placed it). Installed once; later calls do nothing.
void InstallScreenFit();
