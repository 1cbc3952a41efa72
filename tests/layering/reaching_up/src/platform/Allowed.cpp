// Outside common/ the same words are no fault: only the first file of this tree is refused.
void allowed()
{
    MainContext* main = mainContext();
    main->conn.scalar(QStringLiteral("SELECT MAX(OrderID) FROM Tickwell"));
}
