// CMessage: how a picture set (and one screen to another) tells its owner
// that something happened.
//
// A set calls OnMessage with the id of a pressed element (or a changed
// slider) and itself as sender, and with the notices below when its fade
// level reaches 0 or 1. Screens send each other their closing notices with
// a null sender. There is no enumeration of ids; the constants name the
// fixed ones so callers do not spell literals.
//
//   class CMyDialog : public CMessage {
//     void OnMessage(int id, CPicturesSet* sender) override {
//       if (id == MSG_SET_HIDDEN) { delete set_; set_ = nullptr; }  // last thing: safe
//     }
//   };
//
// What it does NOT do: no queueing, no ownership; a listener may delete the
// sending set only from inside a hidden or shown notice, never from inside a
// press report (the set goes on walking its elements after the report).
#pragma once

class CPicturesSet;

class CMessage {
 public:
  virtual ~CMessage() = default;
  virtual void OnMessage(int id, CPicturesSet* sender) = 0;
};

// Notices sent by a set (sender = the set).
constexpr int MSG_SET_HIDDEN = 10000;
constexpr int MSG_SET_SHOWN = 10001;
constexpr int MSG_SET_TICK = 10002;
// Owner notices between screens (sender null).
constexpr int MSG_RESTART = 1;
constexpr int MSG_CHANGE_NAME_CLOSED = 172;
constexpr int MSG_ENTER_NAME_CLOSED = 173;
constexpr int MSG_HINT_CLOSED = 531;  // + the hint's kind 0, 1 or 2
constexpr int MSG_OPTIONS_CLOSED = 1000;
constexpr int MSG_HELP_CLOSED = 1031;
constexpr int MSG_HOG_DONE = 1112;
constexpr int MSG_SOLITAIRE_DONE = 1113;
constexpr int MSG_M3_DONE = 1115;
constexpr int MSG_FTD_DONE = 1116;
constexpr int MSG_PERSONAGE_DONE = 9998;
