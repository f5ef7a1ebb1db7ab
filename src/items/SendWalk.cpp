/*
 * Turns the user's choice into one code to the calculator, waits for its reply unless the send is
 * aborted, and pauses only when that exchange worked.
 */
#include "items/SendWalk.h"

#include "platform/Messages.h"

bool AnswerOverwrite(CLinkChannel* link, int answer)
{
    bool ok = false;
    switch (answer) {
    case IDYES:
        ok = link->SendCode(CLinkChannel::codeAck) && link->ReceiveCode();
        break;
    case IDNO:
        ok = link->SendCode(CLinkChannel::codeSkip) && link->ReceiveCode();
        link->MarkSkipped();
        break;
    default:
        ok = link->SendCode(CLinkChannel::codeAbort);
        break;
    }
    return ok && link->Pause(link->Timings().questionPause);
}
