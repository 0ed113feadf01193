#pragma once
// The toolkit's alignment flag for each of the library's alignments, for containers and table cells.

#include "geometry.h"

#include <Qt>

// Centre, left and stretch (justify) have their own flags; right and any value outside the enumeration
// give the right flag.
Qt::AlignmentFlag toQtAlignment(HorizontalAlignment alignment);
// Middle and top have their own flags; stretch also gives the top flag, since the toolkit has no vertical
// stretch flag; bottom and any value outside the enumeration give the bottom flag.
Qt::AlignmentFlag toQtAlignment(VerticalAlignment alignment);
