#pragma once
// The widget everything is drawn on: a pixel layer (a 32-bit ARGB toolkit image, made on first need and
// filled with the background) that the drawing operations stamp shapes into, and a shape layer of retained
// shapes painted over it on every paint. A window's centre holds one; programs may make their own.
//
// Threads and locks. The pixel image and the shape list have a lock of their own, not the interactor's: they
// change only on the GUI thread, under its exclusive side, and other threads read them under its shared side.
// The GUI thread reads them without it (no other thread writes), and its writes nest: a step that resizes a
// shown widget is told of the resize inside itself, and a repaint or a read started there cannot deadlock.
// Painting runs on the GUI thread without the lock. The canvas's lock is taken before the interactor's and
// before GObject::shapeLock(), never the other way round. A pixel write checks its point against a copy of
// the size the interactor's state holds, so that it asks no lock on the calling thread.
//
// The pixel image follows the interactor's size: a resize of the shown widget replaces it at once, and every
// pixel operation first brings it to the current size (a hidden widget is told of no resize), keeping the
// old content at the top left and filling the rest with the background. The canvas owns its images; the
// GImage that toGImage makes shows a copy that shares the pixels until one side changes them.

#include <atomic>
#include <functional>
#include <istream>
#include <memory>
#include <shared_mutex>
#include <string>

#include <QImage>
#include <QPointer>

#include "gcompound.h"
#include "gdrawingsurface.h"
#include "ginteractor.h"
#include "grid.h"

class GImage;
class _Internal_QCanvas;

class GCanvas : public virtual GInteractor, public virtual GDrawingSurface {
public:
    // Sized later (setSize), white.
    explicit GCanvas(QWidget* parent = nullptr);
    GCanvas(double width, double height, int rgbBackground = 0xffffff, QWidget* parent = nullptr);
    // A "#AARRGGBB" background keeps its alpha.
    GCanvas(double width, double height, const std::string& rgbBackground, QWidget* parent = nullptr);
    // Loads the image file and takes its size.
    explicit GCanvas(const std::string& filename, QWidget* parent = nullptr);
    // Raises "GCanvas::constructor: could not load image from input stream" without a readable image.
    explicit GCanvas(std::istream& input, QWidget* parent = nullptr);
    ~GCanvas() override;

    // The retained shapes: the canvas neither owns nor deletes them.
    virtual void add(GObject* gobj);
    virtual void add(GObject* gobj, double x, double y);
    virtual void add(GObject& gobj);
    virtual void add(GObject& gobj, double x, double y);
    // Both layers: the shapes, then the pixels.
    void clear() override;
    virtual void clearObjects();
    // Fills the pixel layer (when there is one) with the background, made opaque.
    virtual void clearPixels();
    virtual bool contains(double x, double y) const;
    // Pixels outside the area both canvases cover count; inside it a pixel counts when red, green or blue
    // differ.
    virtual int countDiffPixels(const GCanvas& image) const;
    // Over x in xmin..xmax - 1 and y in ymin..ymax - 1 only.
    virtual int countDiffPixels(const GCanvas& image, int xmin, int ymin, int xmax, int ymax) const;
    virtual int countDiffPixels(const GCanvas* image) const;
    virtual int countDiffPixels(const GCanvas* image, int xmin, int ymin, int xmax, int ymax) const;
    // A new canvas, owned by the caller, of the larger size: this canvas's background where the pixels
    // match, the colour elsewhere.
    virtual GCanvas* diff(const GCanvas& image, int diffPixelColor = 0xff00ff) const;
    virtual GCanvas* diff(const GCanvas* image, int diffPixelColor = 0xff00ff) const;
    // Stamps the shape into the pixel layer; the shape is not kept.
    void draw(GObject* gobj) override;
    // Paints the pixel layer, then the shapes; on the GUI thread.
    void draw(QPainter* painter) override;
    // True for canvases of the same size; the pixels are not compared.
    virtual bool equals(const GCanvas& other) const;
    // Opaque fills.
    virtual void fill(int rgb);
    virtual void fill(const std::string& rgb);
    virtual void fillRegion(double x, double y, double width, double height, int rgb);
    virtual void fillRegion(double x, double y, double width, double height, const std::string& rgb);
    // Paints the shapes into the pixel layer and empties the shape layer.
    virtual void flatten();
    // Takes the grid's size and pixels (values 1 to 0xFFFFFF made opaque).
    virtual void fromGrid(const Grid<int>& grid);
    std::string getBackground() const override;
    int getBackgroundInt() const override;
    virtual GObject* getElement(int index) const;
    virtual GObject* getElementAt(double x, double y) const;
    virtual int getElementCount() const;
    virtual std::string getFilename() const;
    std::string getFont() const override;
    _Internal_QWidget* getInternalWidget() const override;
    int getPixel(double x, double y) const override;
    int getPixelARGB(double x, double y) const override;
    Grid<int> getPixels() const override;
    Grid<int> getPixelsARGB() const override;
    std::string getType() const override;
    QWidget* getWidget() const override;
    // The shape layer's auto-repaint flag.
    bool isAutoRepaint() const override;
    // Raises "GCanvas::load: file not found: " or "GCanvas::load: failed to load from " and the name; the
    // canvas stays as it was on failure.
    virtual void load(const std::string& filename);
    virtual void remove(GObject* gobj);
    virtual void remove(GObject& gobj);
    virtual void removeAll();
    // Asks the toolkit widget to paint without waiting for it.
    void repaint() override;
    void repaintRegion(int x, int y, int width, int height) override;
    // The format follows the name's extension; raises "GCanvas::save: failed to save to " and the name.
    virtual void save(const std::string& filename);
    void setAutoRepaint(bool autoRepaint) override;
    // The pen's background and the widget's; a pixel layer is filled with the value exactly as given.
    void setBackground(int color) override;
    void setBackground(const std::string& color) override;
    // The pen's colour only; the widget's own colours stay.
    void setColor(int color) override;
    void setColor(const std::string& color) override;
    void setFont(const QFont& font) override;
    void setFont(const std::string& font) override;
    void setForeground(int color) override;
    void setForeground(const std::string& color) override;
    // Also lets the widget take the keyboard focus, by tab and by click.
    void setKeyListener(GEventListener func) override;
    void setKeyListener(GEventListenerVoid func) override;
    // Values 1 to 0xFFFFFF are made opaque; 0 is transparent black.
    void setPixel(double x, double y, int rgb) override;
    void setPixel(double x, double y, int r, int g, int b) override;
    void setPixelARGB(double x, double y, int argb) override;
    void setPixelARGB(double x, double y, int a, int r, int g, int b) override;
    // The grid must have the canvas's size; setPixels makes every value opaque.
    void setPixels(const Grid<int>& pixels) override;
    void setPixelsARGB(const Grid<int>& pixelsARGB) override;
    // A new GImage, owned by the caller, showing the current pixels.
    virtual GImage* toGImage() const;
    virtual Grid<int> toGrid() const;
    virtual void toGrid(Grid<int>& grid) const;
    // Raises nothing; false when the stream holds no readable image.
    virtual bool loadFromStream(std::istream& input);

    // Called by the toolkit widget when its size changes.
    void notifyOfResize(double width, double height);
    // Resizes the interactor and repaints; the flag is not used.
    void resize(double width, double height, bool repaint = true);

    // Both raise for a component outside 0 to 255.
    static int createArgbPixel(int alpha, int red, int green, int blue);
    static int createRgbPixel(int red, int green, int blue);
    static int getAlpha(int argb);
    static int getRed(int rgb);
    static int getGreen(int rgb);
    static int getBlue(int rgb);
    static void getRedGreenBlue(int rgb, int& red, int& green, int& blue);
    // Whether two pixels count as the same in comparisons: red, green and blue equal, alpha not compared.
    static bool isSameRgb(int argb1, int argb2);

    // Both bases read colours; through a canvas the pen's values answer.
    using GDrawingSurface::draw;
    using GDrawingSurface::getColor;
    using GDrawingSurface::getColorInt;
    using GDrawingSurface::getForeground;
    using GDrawingSurface::getForegroundInt;
    using GDrawingSurface::repaintRegion;
    using GDrawingSurface::setPixel;
    using GDrawingSurface::setPixelARGB;

protected:
    // Also keeps the copy of the size that the pixel writes check against.
    void captureToolkitState() override;

private:
    class WriteLock;
    class ReadLock;

    void init(double width, double height, int rgbBackground, QWidget* parent);
    // Makes the pixel layer, or brings it to the interactor's size; from any thread.
    void ensureBackgroundImage();
    void ensureBackgroundImageConstHack() const;
    // The same on the GUI thread with the write lock held; answers the image.
    QImage* ensureImageLocked();
    // Replaces the image by one of that size, the old content at the top left; write lock held.
    void resizeImageLocked(int width, int height);
    // Makes the pixel layer or brings it to size, then answers that size in whole pixels.
    QSize readyLayerSize() const;
    // Recomputes the value the pixel layer is filled with: the background, opaque unless its text has an
    // alpha part. Kept apart from the pen because the GUI thread reads it on a resize.
    void updateBackgroundFill();
    // Raises for a point outside the pixel layer, named as the caller; reads the size without a lock.
    void checkPixelPoint(const char* caller, double x, double y) const;
    // The pixel after making the layer and checking the coordinates for the caller.
    int readPixel(const std::string& caller, double x, double y) const;
    // Stores the value at the checked coordinates and marks that pixel for the next paint.
    void writePixel(double x, double y, int argb);
    // The same on the GUI thread, at a point in whole pixels; a point outside the image stores nothing.
    void storePixel(int x, int y, int argb);
    // Replaces the pixel layer by a decoded image and takes its size; then repaints.
    bool installLoaded(std::unique_ptr<QImage> image);
    // Runs the step on the GUI thread with the write lock held (the hand-off waits).
    void changePixels(const std::function<void()>& step);
    // Writes every pixel of the grid, converted; the grid has the image's size.
    void writeGridLocked(const Grid<int>& grid, int (*convert)(int));
    Grid<int> readGrid(bool rgbOnly) const;
    // The pixel layer with the shapes painted over it.
    QImage composeLocked();

    _Internal_QCanvas* _iqcanvas = nullptr;    // owned by its toolkit parent
    QPointer<_Internal_QCanvas> _widgetGuard;  // for repaints that run after the canvas may be gone
    GCompound _gcompound;
    std::unique_ptr<QImage> _backgroundImage;  // guarded by _layerLock
    std::string _filename;                     // guarded by the interactor's lock
    std::atomic<int> _backgroundFill{0};
    // The size in the interactor's state, copied whenever the state is: read by the pixel writes' checks.
    std::atomic<int> _stateWidth{0};
    std::atomic<int> _stateHeight{0};
    // Guards _backgroundImage and the shape list (see the top of this file). On a cache line of its own: the
    // GUI thread writes it at every pixel, and the size beside it, which the calling thread reads at every
    // pixel, would otherwise move between the cores with it.
    struct alignas(64) LayerLock {
        std::shared_mutex mutex;
        int writeDepth = 0;  // how deeply the GUI thread's write steps nest; only the outermost locks
    };
    mutable LayerLock _layerLock;

    friend class _Internal_QCanvas;
};
