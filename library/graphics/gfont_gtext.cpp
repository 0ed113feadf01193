// The font helper for text shapes, beside the shapes, so that the font code in the interactors folder
// needs no graphics header.
#include "gfont.h"

#include "gtext.h"
#include "require.h"

void GFont::changeFontSize(GText* label, int delta) {
    require::nonNull(label, "GFont::changeFontSize", "label");
    label->setFont(changeFontSize(toQFont(label->getFont()), delta));
}
