#pragma once
// A front end that shows something other than the machine's own screen
// (the window, whose console also shows the programs it runs): what a
// recording of it takes.

#include <functional>

namespace machine {
class Machine;
class Screen;
}  // namespace machine

namespace frontends {

class ShownPicture {
public:
    virtual ~ShownPicture() = default;
    virtual const machine::Screen& shown_picture(machine::Machine& machine) = 0;
    // `changed` is called whenever the picture may have changed outside the
    // machine's own calls (output of a program the front end runs), with
    // `settled` true when it stands as it will for a while (the program ended).
    virtual void watch_picture(std::function<void(machine::Machine&, bool settled)> changed) = 0;
};

}  // namespace frontends
