/*
 * Two overloads, picked by the argument's enumeration, each map one direction to one flag and keep
 * no state.
 */
#include "qtalignment.h"

Qt::AlignmentFlag toQtAlignment(HorizontalAlignment alignment) {
    switch (alignment) {
        case ALIGN_CENTER:
            return Qt::AlignHCenter;
        case ALIGN_LEFT:
            return Qt::AlignLeft;
        case ALIGN_HORIZONTAL_STRETCH:
            return Qt::AlignJustify;
        // An enumerator added without a case of its own lands here and aligns right.
        default:
            return Qt::AlignRight;
    }
}

Qt::AlignmentFlag toQtAlignment(VerticalAlignment alignment) {
    switch (alignment) {
        case ALIGN_MIDDLE:
            return Qt::AlignVCenter;
        case ALIGN_TOP:
        case ALIGN_VERTICAL_STRETCH:
            return Qt::AlignTop;
        default:
            return Qt::AlignBottom;
    }
}
