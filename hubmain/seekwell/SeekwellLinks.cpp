/*
 * Steps a wrapping progress position: past the maximum it returns 0.
 */
#include "hubmain/seekwell/SeekwellLinks.h"

namespace papyra {

int NextProgressPosition(int position, int maximum) {
    return position >= maximum ? 0 : position + 1;
}

}  // namespace papyra
