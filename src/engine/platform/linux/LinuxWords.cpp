// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SystemWords.h"

namespace kavo {

Vocabulary systemVocabulary()
{
    return &linuxWords;
}

} // namespace kavo
