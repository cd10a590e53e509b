#pragma once
// The career's answer to whether a review ticket should be prepared: the next thing to unlock is a
// track category the player is eligible to unlock (about to afford it). Install puts it into the
// review prompt of the current engine.
namespace Orrindale::Kestova {

class ReviewTicketRule {
public:
    static bool Wanted();
    static void Install();
};

}  // namespace Orrindale::Kestova
