#pragma once
// A front end as the quolex command holds it: what the machine asks of
// every front end, and what the command itself asks of the one it chose.
// Each answer has a default for the front ends it does not concern.

#include "frontends/kit/shown_picture.h"
#include "machine/frontend.h"

namespace frontends {

class CommandFrontend : public machine::Frontend {
public:
    // Screenshots that a key script's shot: tokens could not write (the run
    // then fails); none where no script plays.
    virtual int failed_shots() const { return 0; }
    // The picture it shows in place of the machine's screen, which a
    // recording then takes in its colours; nullptr: the machine's screen.
    virtual ShownPicture* own_picture() { return nullptr; }
};

}  // namespace frontends
