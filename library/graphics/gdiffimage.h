#pragma once
// The image comparison dialog: two pictures of the same scene (as a rule a program's expected and actual
// graphical output) on top of each other in a window titled "Compare Graphical Output". A slider sets how
// strongly the second shows through the first, a check box puts a highlight picture in their place in which
// every differing pixel has one colour, a button chooses that colour, a bold label gives the number of
// differing pixels, and a label under them gives both pictures' colours under the mouse. Escape closes the
// window.
//
// Two pixels differ when only one picture covers the position, or when their red, green or blue differ
// (alpha is not compared): the count and the highlight follow this one rule, so the highlight shows exactly
// as many pixels as the count says.
//
// The dialog makes its window, widgets and pictures and never deletes them: they live until the process
// ends, and closing the window only hides it. It keeps no pointer to the two canvases; the pictures it shows
// are what the canvases held when it was made.

#include <string>

class GButton;
class GCanvas;
class GCheckBox;
class GImage;
class GLabel;
class GSlider;
class GWindow;

class GDiffImage {
public:
    // "#e000e0".
    static const std::string HIGHLIGHT_COLOR_DEFAULT;

    // Opens the dialog; nothing keeps the object, which stays with its window.
    static void showDialog(const std::string& name1, GCanvas* image1, const std::string& name2,
                           GCanvas* image2);
    // Loads the two files into new canvases first (the first file first); a file that cannot be loaded
    // raises the canvas's error before any window is made.
    static void showDialog(const std::string& name1, const std::string& file1, const std::string& name2,
                           const std::string& file2);

    // Builds and shows the dialog, from any thread; a null canvas raises before anything is made.
    GDiffImage(const std::string& name1, GCanvas* image1, const std::string& name2, GCanvas* image2);
    // Deletes nothing and leaves the window open; its controls no longer reach this object.
    virtual ~GDiffImage();

    GDiffImage(const GDiffImage&) = delete;
    GDiffImage& operator=(const GDiffImage&) = delete;

private:
    // Clears the window's canvas and stamps either both pictures (the second with its opacity) or the
    // highlight picture into it, then repaints.
    void drawImages();
    // On the GUI thread: builds the highlight picture and stamps it into the window's canvas.
    void drawHighlight();
    // Asks for a new highlight colour; a cancelled choice changes nothing.
    void chooseHighlightColor();
    void showHighlightColorOnButton();
    // The colour text of the picture's pixel there, or "(none)" outside the picture.
    std::string getPixelString(GImage* image, int x, int y) const;

    GWindow* _window = nullptr;
    GSlider* _slider = nullptr;
    GCheckBox* _highlightCheckBox = nullptr;
    GButton* _colorButton = nullptr;
    GLabel* _diffPixelsLabel = nullptr;
    GLabel* _image1Label = nullptr;
    GLabel* _image2Label = nullptr;
    GLabel* _pixelLabel = nullptr;
    GImage* _image1 = nullptr;
    GImage* _image2 = nullptr;
    GImage* _highlightImage = nullptr;  // made by the first highlight drawing, then reused
    std::string _highlightColor;
};
