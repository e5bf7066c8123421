// The text of Lumiset.hlp: an English and a Japanese part, each opened by a language line. The
// help viewer opens the part of the program's language, reflows the paragraphs, sets the indented
// lines (tables) in a fixed-width font, and makes the contents lines links to their sections;
// the file still reads well as plain text (see platform/user/help/help_document.h).
#include "help_file.h"

namespace setup {
namespace {

constexpr std::string_view kText = R"([language: en]
Vistrel Camera Utility - Help
=============================

Contents
  1. The window
  2. The "Image" page
  3. The "Mode" page
  4. The buttons
  5. Using the keyboard
  6. Thumb wheel
  7. When something goes wrong

The help is also in Japanese: the "日本語" button above shows it.

1. The window
-------------
The left half of the window shows the live picture of the built-in camera. The right half
holds the settings panel with two pages, "Image" and "Mode". Every change you make is sent to
the camera at once, so the live picture shows it while you adjust.

When the camera is turned to face the other way, the picture is flipped sideways so that it
still looks natural.

If no camera is available, the window opens in a smaller form without the picture; the
settings cannot be changed then.

The window opens where you last closed it.

2. The "Image" page
-------------------
Five sliders, each from 0 to 63. The box to the right of a slider shows its current value.

  Brightness  How light the picture is.
  Contrast    The difference between light and dark parts.
  Hue         The colour tone of the whole picture.
  Color       How strong the colours are.
  Sharpness   How crisp edges look.

Drag a slider with the mouse, click beside its thumb to move it in steps, or use the arrow
keys, Page Up, Page Down, Home and End while it has the focus.

3. The "Mode" page
------------------
Field/Frame
  Field                    Fast movement looks smooth.
  Frame ( Interpolation )  Full-frame picture with smoothed lines.
  Frame                    Full-frame picture, best for still scenes.

White Balance
  Auto     The camera adjusts the colours to the light by itself.
  Indoor   For lamp light.
  Outdoor  For daylight.
  Hold     Keeps the colour balance as it is now.

Shutter Speed
  Auto     The camera chooses the exposure by itself.
  1/100    A fixed shutter speed of 1/100 second; use it to calm flicker under
           fluorescent light.
  Hold     Keeps the exposure as it is now.

4. The buttons
--------------
  OK       Keeps the new settings in the camera and closes the window.
  Cancel   Puts back the settings that were in force when the window opened, and closes
           the window.
  Default  Asks the camera for its factory settings and shows them. The window stays
           open; press OK to keep them or Cancel to go back.
  Help     Opens this help.

5. Using the keyboard
---------------------
  Tab, Shift+Tab  Move between the controls.
  Arrow keys      Move a slider, or choose another button within a group.
  Enter           Same as OK.
  Esc             Same as Cancel.

6. Thumb wheel
--------------
The panel can also be worked with the notebook's thumb wheel. Its small status window stands
near the lower right corner of the screen and lists the panel's twelve items: the five
sliders, the three mode groups and the four buttons. The marked line is the item the wheel
works on; it follows the keyboard focus in the panel.

  Turn the wheel                Move to the next or previous item.
    (the mouse wheel over the
    status window)
  Press the wheel               Adjust the item: the window shows "+", "-" and the
    (click the marked line,     confirm text; turning now changes the value, and
    or press Enter)             pressing again returns to the list.
  Hold Shift                    The list of buttons (OK, Default, Cancel, Help);
                                press to run one.

Without a wheel, these keys do the same from anywhere in the utility:
  Ctrl+Alt+Page Up / Page Down   turn up / down (hold to repeat)
  Ctrl+Alt+Enter                 press
  add Shift                      work the list of buttons
  Ctrl+Alt+Home                  hide or show the status window
  Esc on the status window       hide it and give the keyboard back to the panel

7. When something goes wrong
----------------------------
  "Tessvid.dll Load Error"  The camera library is not installed. Run the setup program
                            again.
  "Tessvid.dll Open Error"  The camera could not be opened. Check that the camera is
                            switched on and not used by another program, then start the
                            utility again.


[language: ja]
Vistrel カメラユーティリティ ヘルプ
===================================

目次
  1. ウィンドウ
  2. 「画質」ページ
  3. 「モード」ページ
  4. ボタン
  5. キーボードでの操作
  6. サムホイール
  7. 困ったときは

英語のヘルプは上の「English」ボタンで表示します。

1. ウィンドウ
-------------
ウィンドウの左側には内蔵カメラのライブ映像が表示されます。右側には「画質」と「モード」の
2 ページからなる設定パネルがあります。変更した内容はすぐにカメラに送られるので、調整しな
がら映像で確かめることができます。

カメラを反対側に向けると、映像が自然に見えるよう左右が反転します。

カメラが使えないときは、映像のない小さなウィンドウで開きます。このときは設定を変更できま
せん。

ウィンドウは前回閉じた位置に開きます。

2. 「画質」ページ
-----------------
5 つのスライダーがあり、それぞれ 0 から 63 までの値をとります。スライダーの右の欄に現在の
値が表示されます。

  明るさ        映像の明るさ。
  コントラスト  明るい部分と暗い部分の差。
  色あい        映像全体の色調。
  色の濃さ      色の鮮やかさ。
  シャープネス  輪郭のくっきりさ。

スライダーはマウスでドラッグするか、つまみの横をクリックして少しずつ動かします。フォーカ
スがあるときは矢印キー、Page Up、Page Down、Home、End でも動かせます。

3. 「モード」ページ
-------------------
フィールド/フレーム
  フィールド      速い動きがなめらかに見えます。
  フレーム(補間)  フレーム画像を、線をなめらかにして表示します。
  フレーム        フレーム画像。静かな場面に向いています。

ホワイトバランス
  オート    光に合わせてカメラが自動で色を調整します。
  屋内      電灯の光の下で使います。
  屋外      昼の光の下で使います。
  ホールド  いまの色合いをそのまま保ちます。

シャッタースピード
  オート    カメラが自動で露出を決めます。
  1/100     シャッター速度を 1/100 秒に固定します。蛍光灯のちらつきを抑えるときに使います。
  ホールド  いまの露出をそのまま保ちます。

4. ボタン
---------
  OK          新しい設定をカメラに残してウィンドウを閉じます。
  ｷｬﾝｾﾙ       ウィンドウを開いたときの設定に戻してウィンドウを閉じます。
  標準に戻す  カメラを工場出荷時の設定に戻して表示します。ウィンドウは開いたままです。
              そのままにするときは OK を、元に戻すときは ｷｬﾝｾﾙ を押してください。
  ヘルプ      このヘルプを開きます。

5. キーボードでの操作
---------------------
  Tab、Shift+Tab  コントロール間を移動します。
  矢印キー        スライダーを動かします。グループ内の別のボタンを選びます。
  Enter           OK と同じです。
  Esc             ｷｬﾝｾﾙ と同じです。

6. サムホイール
---------------
このパネルはノートブックのサムホイールでも操作できます。画面の右下に小さなステータスウィンド
ウがあり、パネルの 12 の項目 (5 つのスライダー、3 つのモード、4 つのボタン) が並びます。印の
付いた行がホイールで操作する項目で、パネルのキーボードフォーカスに合わせて移ります。

  ホイールを回す                次または前の項目へ移る
    (ステータスウィンドウの上で
    マウスホイール)
  ホイールを押す                項目を調整する: 「+」「-」と確定の表示になり、
    (印の行をクリック、         回すと値が変わり、もう一度押すと一覧に戻る
    または Enter)
  Shift を押したまま            ボタンの一覧 (OK、標準に戻す、キャンセル、ヘルプ)
                                を操作する

ホイールがないときは、ユーティリティのどこからでも次のキーで同じ操作ができます。
  Ctrl+Alt+Page Up / Page Down   上へ / 下へ回す (押し続けると繰り返す)
  Ctrl+Alt+Enter                 押す
  Shift を加える                 ボタンの一覧を操作する
  Ctrl+Alt+Home                  ステータスウィンドウを隠す / 表示する
  ステータスウィンドウで Esc     ウィンドウを隠し、キーボードをパネルに戻す

7. 困ったときは
---------------
  「Tessvid.dll Load Error」  カメラライブラリがインストールされていません。セットアップ
                              をもう一度実行してください。
  「Tessvid.dll Open Error」  カメラを開けませんでした。カメラの電源が入っていて、ほかの
                              プログラムが使っていないことを確かめてから、もう一度起動し
                              てください。
)";

} // namespace

std::string_view helpText() {
    return kText;
}

} // namespace setup
